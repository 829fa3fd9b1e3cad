// Air-conditioning processes: the balances over a grid of states and flows, the Handbook's worked
// examples and the coil's ADP and BF fed back. The refusals and their messages are tested with the
// process texts.
#include "engine/Processes.h"
#include "engine/WaterSubstance.h"
#include "support/ProcessCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace processcases;

// ---------------------------------------------------------------------------------------------
// Balances over a grid of states and flows.

TEST(ProcessBalances, MixingClosesDryAirWaterAndEnergy) {
    const double temps[] = {-20.0, 2.0, 24.0, 35.0, 60.0};
    const double rhs[] = {5.0, 50.0, 95.0};
    const double flows[] = {0.05, 1.0, 37.5};
    const double pressures[] = {0.08, kAtm, 0.5};
    int mixed = 0;
    for (double p : pressures)
        for (double ta : temps)
            for (double tb : temps)
                for (double rha : rhs)
                    for (double rhb : {20.0, 70.0})
                        for (double fa : flows) {
                            const MoistAirProperties a = StateRH(ta, rha, p);
                            const MoistAirProperties b = StateRH(tb, rhb, p);
                            const double fb = 1.3;
                            // Stream A by dry-air mass, stream B by volume at its state.
                            const ProcessResult r = RunProcess(Calc(), MixInput(a, Mass(fa), b, Volume(fb)));
                            if (!r.ok) {
                                // Only fog stops a mix of two states in range.
                                EXPECT_EQ(r.failure.error, ProcessError::MixtureFog);
                                continue;
                            }
                            ++mixed;
                            const double mb = fb / b.Vm;
                            const MoistAirProperties& m = r.leaving;
                            EXPECT_LT(Imbalance({fa, mb, -r.dryAirFlow}), kBalanceTolerance);
                            EXPECT_LT(Imbalance({fa * a.W, mb * b.W, -r.dryAirFlow * m.W}), kBalanceTolerance)
                                << ta << " " << tb << " " << rha << " " << p;
                            EXPECT_LT(Imbalance({fa * a.Hm, mb * b.Hm, -r.dryAirFlow * m.Hm}),
                                      kBalanceTolerance)
                                << ta << " " << tb << " " << rha << " " << p;
                            EXPECT_EQ(m.P, p);
                            EXPECT_NEAR(r.fractionA, fa / (fa + mb), 1e-15);
                        }
    EXPECT_GT(mixed, 500);
}

TEST(ProcessBalances, CoilClosesWithTheCondensate) {
    WaterSubstance water;
    int computed = 0;
    int noAdp = 0;
    for (double p : {0.09, kAtm, 0.3})
        for (double t1 : {22.0, 30.0, 38.0})
            for (double rh1 : {40.0, 60.0, 85.0})
                for (double t2 : {8.0, 12.0, 16.0})
                    for (double rh2 : {80.0, 95.0, 100.0})
                        for (double flow : {0.2, 3.0}) {
                            const MoistAirProperties e = StateRH(t1, rh1, p);
                            const ProcessResult r =
                                RunProcess(Calc(), CoilInput(e, Volume(flow), ProcessMode::LeavingTdbRH,
                                                             t2 + kC, rh2 / 100));
                            if (!r.ok) {
                                // A line of little sensible cooling runs flatter than the
                                // saturation curve below the leaving state and never meets it: no
                                // ADP, no coil. An ADP found below 0 °C frosts the coil.
                                if (r.failure.error == ProcessError::CoilHasNoAdp)
                                    ++noAdp;
                                else if (r.failure.error == ProcessError::CondensateFreezes)
                                    EXPECT_LT(r.failure.given, kC);
                                else
                                    EXPECT_EQ(r.failure.error, ProcessError::CoilWetter);
                                continue;
                            }
                            ++computed;
                            const double ma = flow / e.Vm;
                            const MoistAirProperties& l = r.leaving;
                            const double hw = water.WaterEnthalpy(l.Tdb);
                            EXPECT_EQ(r.waterEnthalpy, hw);
                            EXPECT_LT(Imbalance({ma * e.W, -ma * l.W, -r.waterFlow}), kBalanceTolerance);
                            EXPECT_LT(Imbalance({ma * e.Hm, -ma * l.Hm, -r.waterFlow * hw, -r.totalHeat}),
                                      kBalanceTolerance);
                            EXPECT_NEAR(r.sensibleHeat + r.latentHeat, r.totalHeat,
                                        1e-12 * std::fabs(r.totalHeat));
                            // The leaving state is the mix of the ADP state and the entering air in
                            // the ratio BF: per kg dry air, water and energy close on that line too.
                            ASSERT_TRUE(std::isfinite(r.bypassFactor));
                            EXPECT_GE(r.adpK, kC);
                            const double bf = r.bypassFactor;
                            EXPECT_LT(Imbalance({bf * e.W, (1 - bf) * r.adp.W, -l.W}), 1e-8)
                                << t1 << " " << rh1 << " " << t2 << " " << rh2;
                            EXPECT_LT(Imbalance({bf * e.Hm, (1 - bf) * r.adp.Hm, -l.Hm}), kBalanceTolerance);
                            EXPECT_LE(r.adpK, l.Tdp + 1e-9);
                        }
    EXPECT_GT(noAdp, 0);
    EXPECT_GT(computed, 80);
}

TEST(ProcessBalances, CoilByAdpAndBypassClosesOnItsMixingLine) {
    int computed = 0;
    int fogged = 0;
    for (double t1 : {24.0, 32.0})
        for (double rh1 : {50.0, 80.0})
            for (double adp : {4.0, 9.0, 13.0})
                for (double bf : {0.0, 0.05, 0.2, 0.5}) {
                    const MoistAirProperties e = StateRH(t1, rh1);
                    if (adp + kC > e.Tdp)
                        continue;
                    const double ma = 2.5;
                    const ProcessResult r =
                        RunProcess(Calc(), CoilInput(e, Mass(ma), ProcessMode::AdpBf, adp + kC, bf));
                    if (!r.ok) {
                        // Humid air and a low ADP: the straight line between them passes through
                        // fog, which no unsaturated leaving state can lie on.
                        EXPECT_EQ(r.failure.error, ProcessError::AdpLineInFog);
                        ++fogged;
                        continue;
                    }
                    ++computed;
                    const MoistAirProperties& s = r.adp;
                    EXPECT_DOUBLE_EQ(s.RH, 1.0);
                    EXPECT_LT(Imbalance({bf * ma * e.W, (1 - bf) * ma * s.W, -ma * r.leaving.W}),
                              kBalanceTolerance);
                    EXPECT_LT(Imbalance({bf * ma * e.Hm, (1 - bf) * ma * s.Hm, -ma * r.leaving.Hm}),
                              kBalanceTolerance);
                    EXPECT_LT(Imbalance({ma * e.Hm, -ma * r.leaving.Hm, -r.waterFlow * r.waterEnthalpy,
                                         -r.totalHeat}),
                              kBalanceTolerance);
                }
    EXPECT_GT(computed, 20);
    EXPECT_GT(fogged, 0);
}

TEST(ProcessBalances, SteamAndEvaporativeCloseWithTheWaterTheyAdd) {
    for (double t1 : {12.0, 20.0, 35.0})
        for (double rh1 : {10.0, 40.0}) {
            const MoistAirProperties e = StateRH(t1, rh1);
            const double ma = 1.7;
            // Steam saturated at 2 bar, to 70 % RH.
            ProcessInput s = Single(ProcessKind::Steam, ProcessMode::ToRH, e, Mass(ma), 0.7);
            s.steam = SteamSupply::SaturatedAtPressure;
            s.steamValue = 0.2;
            const ProcessResult rs = RunProcess(Calc(), s);
            ASSERT_TRUE(rs.ok) << "process error " << static_cast<int>(rs.failure.error);
            EXPECT_NEAR(rs.leaving.RH, 0.7, 1e-9);
            EXPECT_LT(Imbalance({ma * e.W, rs.waterFlow, -ma * rs.leaving.W}), kBalanceTolerance);
            EXPECT_LT(Imbalance({ma * e.Hm, rs.waterFlow * rs.waterEnthalpy, -ma * rs.leaving.Hm}),
                      kBalanceTolerance);
            EXPECT_GT(rs.temperatureChange, 0.0);
            // Evaporative: the wet bulb stays, and the spray water at Twb closes the energy balance
            // as far as the wet bulb itself is solved (a millionth of a kelvin).
            const ProcessResult re = RunProcess(
                Calc(), Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, e, Mass(ma), 0.8));
            ASSERT_TRUE(re.ok) << "process error " << static_cast<int>(re.failure.error);
            EXPECT_NEAR(re.leaving.Twb, e.Twb, 1e-5);
            EXPECT_NEAR(re.leaving.Tdb, e.Tdb - 0.8 * (e.Tdb - e.Twb), 1e-9);
            EXPECT_LT(Imbalance({ma * e.Hm, re.waterFlow * re.waterEnthalpy, -ma * re.leaving.Hm}), 1e-7);
        }
}

// ---------------------------------------------------------------------------------------------
// Worked examples of the ASHRAE Handbook—Fundamentals (SI edition, chapter Psychrometrics,
// "Typical air-conditioning processes"). The Handbook solves them with the ideal-gas
// relations and values read from its chart or tables to four figures; the real-gas enthalpy
// of moist air at 101.325 kPa differs from the ideal-gas one by about 0.1 kJ/kg near room
// conditions, and the chart readings are good to about ±0.2 K and ±0.1 g/kg. Heat rates are
// compared to 0.5 %, temperatures read from the chart to 0.3 K, the rest as noted.

TEST(ProcessExamples, HandbookSensibleHeating) {
    // Saturated air at 2 °C enters a heating coil at 10 m³/s and leaves at 40 °C:
    // v1 = 0.785 m³/kg, h1 = 12.98 kJ/kg, h2 = 51.49 kJ/kg, q = 12.74·(51.49 − 12.98) = 490.6 kW.
    const MoistAirProperties e = StateRH(2.0, 100.0);
    const ProcessResult r =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, e, Volume(10.0), 40.0 + kC));
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(e.Vm, 0.785, 0.0005);
    EXPECT_NEAR(e.Hm, 12.98, 0.1);
    EXPECT_NEAR(r.leaving.Hm, 51.49, 0.1);
    EXPECT_NEAR(r.dryAirFlow, 12.74, 0.01);
    EXPECT_NEAR(r.totalHeat, 490.6, 490.6 * 0.005);
    EXPECT_NEAR(r.leaving.W, e.W, 1e-12 * e.W);
    // The same heat rate given as the input leads back to 40 °C.
    const ProcessResult back = RunProcess(
        Calc(), Single(ProcessKind::Sensible, ProcessMode::ByHeatRate, e, Volume(10.0), r.totalHeat));
    ASSERT_TRUE(back.ok);
    EXPECT_NEAR(back.leaving.Tdb, 40.0 + kC, 1e-7);
}

TEST(ProcessExamples, HandbookCoolingAndDehumidifying) {
    // Air at 30 °C, 50 % enters a coil at 5 m³/s and leaves saturated at 10 °C:
    // v1 = 0.877 m³/kg, h1 = 64.27 kJ/kg, W1 = 0.0133, h2 = 29.35 kJ/kg, W2 = 0.00766,
    // hw2 = 42.11 kJ/kg; q = 5.70·[(64.27 − 29.35) − (0.0133 − 0.00766)·42.11] = 197.7 kW.
    const MoistAirProperties e = StateRH(30.0, 50.0);
    const ProcessResult r =
        RunProcess(Calc(), CoilInput(e, Volume(5.0), ProcessMode::LeavingTdbRH, 10.0 + kC, 1.0));
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(e.Vm, 0.877, 0.001);
    EXPECT_NEAR(e.Hm, 64.27, 0.15);
    EXPECT_NEAR(e.W, 0.0133, 0.0001);
    EXPECT_NEAR(r.leaving.Hm, 29.35, 0.1);
    EXPECT_NEAR(r.leaving.W, 0.00766, 0.00003);
    // The condensate's enthalpy: the Handbook's table value against the formulation's liquid
    // water (IAPWS gives 42.02 kJ/kg at 10 °C).
    EXPECT_NEAR(r.waterEnthalpy, 42.11, 0.15);
    EXPECT_NEAR(r.dryAirFlow, 5.70, 0.01);
    EXPECT_NEAR(r.totalHeat, 197.7, 197.7 * 0.005);
    // Leaving saturated: its own apparatus dew point, nothing bypassed.
    EXPECT_DOUBLE_EQ(r.adpK, 10.0 + kC);
    EXPECT_DOUBLE_EQ(r.bypassFactor, 0.0);
}

TEST(ProcessExamples, HandbookAdiabaticMixing) {
    // 2 m³/s of outdoor air at 4 °C, Twb 2 °C mixed with 6.25 m³/s at 25 °C, 50 %:
    // v1 = 0.789, v2 = 0.858 m³/kg, ṁ1 = 2.535, ṁ2 = 7.284 kg/s; from the chart t3 = 19.5 °C,
    // t*3 = 14.6 °C.
    const MoistAirProperties a = StateTwb(4.0, 2.0);
    const MoistAirProperties b = StateRH(25.0, 50.0);
    const ProcessResult r = RunProcess(Calc(), MixInput(a, Volume(2.0), b, Volume(6.25)));
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(a.Vm, 0.789, 0.001);
    EXPECT_NEAR(b.Vm, 0.858, 0.001);
    EXPECT_NEAR(r.dryAirFlow, 2.535 + 7.284, 0.01);
    EXPECT_NEAR(r.leaving.Tdb - kC, 19.5, 0.3);
    EXPECT_NEAR(r.leaving.Twb - kC, 14.6, 0.3);
}

TEST(ProcessExamples, HandbookSteamInjection) {
    // Air at 20 °C, Twb 8 °C, 2 kg/s dry air, brought to a dew point of 13 °C by saturated steam
    // at 110 °C (hg = 2691 kJ/kg): t2 = 21 °C from the chart's protractor, ṁw = 2·(0.0093 − 0.0018)
    // = 0.015 kg/s. W is read to two figures there: the steam flow is compared to 3 %.
    WaterSubstance water;
    const MoistAirProperties e = StateTwb(20.0, 8.0);
    const MoistAirProperties dew = StateRH(13.0, 100.0);
    ProcessInput in = Single(ProcessKind::Steam, ProcessMode::ToW, e, Mass(2.0), dew.W);
    in.steam = SteamSupply::SaturatedAtPressure;
    in.steamValue = water.WaterSaturationPressure(110.0 + kC) / 1e6;
    const ProcessResult r = RunProcess(Calc(), in);
    ASSERT_TRUE(r.ok) << "process error " << static_cast<int>(r.failure.error);
    EXPECT_NEAR(e.W, 0.0018, 0.00005);
    EXPECT_NEAR(r.waterEnthalpy, 2691.0, 2.0);
    EXPECT_NEAR(r.leaving.Tdb - kC, 21.0, 0.3);
    EXPECT_NEAR(r.leaving.Tdp - kC, 13.0, 1e-6);
    EXPECT_NEAR(r.waterFlow, 0.015, 0.015 * 0.03);
}

// Ideal-gas psychrometrics of the Handbook (its equations for W, h and the thermodynamic wet bulb
// at 101.325 kPa, saturation pressure from the same Hyland–Wexler equations), for the processes
// the Handbook describes by equation rather than by a printed number.
struct IdealGas {
    WaterSubstance water;
    double Ws(double tC) const {
        const double ps =
            tC >= 0.01 ? water.WaterSaturationPressure(tC + kC) : water.IceSaturationPressure(tC + kC);
        return 0.621945 * ps / (101325.0 - ps);
    }
    static double H(double tC, double w) { return 1.006 * tC + w * (2501.0 + 1.86 * tC); }
    // W of air at t with thermodynamic wet bulb tw (above freezing).
    double WFromWetBulb(double tC, double twC) const {
        return ((2501.0 - 2.326 * twC) * Ws(twC) - 1.006 * (tC - twC)) / (2501.0 + 1.86 * tC - 4.186 * twC);
    }
};

TEST(ProcessExamples, EvaporativeCoolingAgainstTheIdealGasWetBulb) {
    // Air at 35 °C, Twb 20 °C cooled by a saturation efficiency of 80 %: the Handbook's
    // constant-wet-bulb process leaves at 35 − 0.8·15 = 23 °C with W from its wet-bulb equation.
    // Ideal and real gas differ in W by about 0.6 % at these states (the enhancement factor,
    // about 1.004 at 101.325 kPa, and the real-gas enthalpies in the wet-bulb balance): 1 %.
    const IdealGas ideal;
    const MoistAirProperties e = StateTwb(35.0, 20.0);
    const ProcessResult r =
        RunProcess(Calc(), Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, e, Mass(1.0), 0.8));
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.leaving.Tdb - kC, 23.0, 1e-9);
    const double w1 = ideal.WFromWetBulb(35.0, 20.0);
    const double w2 = ideal.WFromWetBulb(23.0, 20.0);
    EXPECT_NEAR(e.W, w1, w1 * 0.01);
    EXPECT_NEAR(r.leaving.W, w2, w2 * 0.01);
    EXPECT_NEAR(r.waterFlow, w2 - w1, (w2 - w1) * 0.03);
    // To a target RH the process ends on the same wet-bulb line.
    const ProcessResult toRH =
        RunProcess(Calc(), Single(ProcessKind::Evaporative, ProcessMode::ToRH, e, Mass(1.0), r.leaving.RH));
    ASSERT_TRUE(toRH.ok);
    EXPECT_NEAR(toRH.leaving.Tdb, r.leaving.Tdb, 1e-4);
}

TEST(ProcessExamples, TextbookCoilByAdpAndBypassFactor) {
    // The textbook construction: with apparatus dew point ADP and bypass factor BF the leaving
    // air is BF parts entering air and (1 − BF) parts saturated air at the ADP, so on the
    // ideal-gas chart t2 = ADP + BF·(t1 − ADP) and W2 = Ws(ADP) + BF·(W1 − Ws(ADP)). Air at
    // 32 °C, 55 % over a coil of ADP 10 °C and BF 0.15: t2 = 13.3 °C. The real-gas mix of the
    // enthalpies puts t2 within 0.1 K of the linear temperature rule.
    const IdealGas ideal;
    const MoistAirProperties e = StateRH(32.0, 55.0);
    const double wsAdp = ideal.Ws(10.0);
    const ProcessResult r = RunProcess(Calc(), CoilInput(e, Mass(1.0), ProcessMode::AdpBf, 10.0 + kC, 0.15));
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.leaving.Tdb - kC, 10.0 + 0.15 * 22.0, 0.1);
    EXPECT_NEAR(r.leaving.W, wsAdp + 0.15 * (e.W - wsAdp), 0.00005);
    // Sensible heat ratio of that coil from the ideal-gas figures: sensible = 1.006 + 1.86·W2 per K,
    // total = h1 − h2 − (W1 − W2)·hw.
    const double w1 = e.W;
    const double w2 = wsAdp + 0.15 * (w1 - wsAdp);
    const double t2 = 10.0 + 0.15 * 22.0;
    const double total = IdealGas::H(32.0, w1) - IdealGas::H(t2, w2) - (w1 - w2) * 4.186 * t2;
    const double sensible = (1.006 + 1.86 * w2) * (32.0 - t2);
    EXPECT_NEAR(r.shr, sensible / total, 0.01);
}

// ---------------------------------------------------------------------------------------------
// ADP, BF and SHR found from a leaving state reproduce it.

TEST(ProcessRoundTrips, AdpAndBypassFromALeavingStateReproduceIt) {
    int checked = 0;
    for (double t1 : {26.0, 30.0, 35.0})
        for (double rh1 : {30.0, 45.0})
            for (double t2 : {11.0, 14.0, 18.0})
                for (double rh2 : {75.0, 90.0}) {
                    const MoistAirProperties e = StateRH(t1, rh1);
                    const ProcessResult r = RunProcess(
                        Calc(), CoilInput(e, Mass(1.2), ProcessMode::LeavingTdbRH, t2 + kC, rh2 / 100));
                    if (!r.ok || std::isnan(r.adpK))
                        continue;
                    ++checked;
                    const ProcessResult back = RunProcess(
                        Calc(), CoilInput(e, Mass(1.2), ProcessMode::AdpBf, r.adpK, r.bypassFactor));
                    ASSERT_TRUE(back.ok) << "process error " << static_cast<int>(back.failure.error);
                    EXPECT_NEAR(back.leaving.Tdb, r.leaving.Tdb, 1e-6);
                    EXPECT_NEAR(back.leaving.W, r.leaving.W, 1e-9 * r.leaving.W);
                    EXPECT_NEAR(back.leaving.RH, r.leaving.RH, 1e-8);
                    EXPECT_NEAR(back.shr, r.shr, 1e-7);
                    EXPECT_NEAR(back.totalHeat, r.totalHeat, 1e-7 * r.totalHeat);
                    // The same leaving state given by W finds the same ADP and BF.
                    const ProcessResult byW = RunProcess(
                        Calc(), CoilInput(e, Mass(1.2), ProcessMode::LeavingTdbW, t2 + kC, r.leaving.W));
                    ASSERT_TRUE(byW.ok);
                    EXPECT_NEAR(byW.adpK, r.adpK, 1e-8);
                    EXPECT_NEAR(byW.bypassFactor, r.bypassFactor, 1e-9);
                }
    EXPECT_GT(checked, 15);
}

TEST(ProcessRoundTrips, ALineThatMissesSaturationIsNoCoil) {
    // 22 °C, 60 % cooled to 8 °C, 80 % at 0.9 bar: the line is flatter in (W, h) than the
    // saturation curve below the leaving state, so no apparatus dew point: no coil leaves the air
    // so (the load process gives the heat between the two states).
    const MoistAirProperties e = StateRH(22.0, 60.0, 0.09);
    const ProcessResult r = RunProcess(Calc(), CoilInput(e, Mass(1), ProcessMode::LeavingTdbRH, 8 + kC, 0.8));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure.error, ProcessError::CoilHasNoAdp);
}

TEST(ProcessRoundTrips, LoadSplitsSensibleAndLatentAlongOnePath) {
    // Room load: supply at 13 °C, 90 % picks up heat and moisture to 24 °C, 50 %.
    const MoistAirProperties s = StateRH(13.0, 90.0);
    const MoistAirProperties room = StateRH(24.0, 50.0);
    ProcessInput in = Single(ProcessKind::Load, ProcessMode::None, s, Mass(2.0), 0.0);
    in.other = room;
    const ProcessResult r = RunProcess(Calc(), in);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.totalHeat, 2.0 * (room.Hm - s.Hm), 1e-12);
    EXPECT_NEAR(r.waterFlow, 2.0 * (room.W - s.W), 1e-15);
    // Sensible: from 13 to 24 °C at the supply's W.
    const MoistAirProperties x = [&] {
        MoistAirProperties v;
        int code = 0;
        Calc().CalcTdbWP(24.0 + kC, s.W, kAtm, v, code, false);
        return v;
    }();
    EXPECT_NEAR(r.sensibleHeat, 2.0 * (x.Hm - s.Hm), 1e-9);
    EXPECT_NEAR(r.sensibleHeat + r.latentHeat, r.totalHeat, 1e-12);
    EXPECT_NEAR(r.shr, r.sensibleHeat / r.totalHeat, 1e-15);
    EXPECT_GT(r.shr, 0.5);
    EXPECT_LT(r.shr, 1.0);
    // The reverse load (the coil's direction) has the same parts with the opposite sign.
    ProcessInput rev = in;
    std::swap(rev.entering, rev.other);
    rev.flow = Mass(2.0);
    const ProcessResult rr = RunProcess(Calc(), rev);
    ASSERT_TRUE(rr.ok);
    EXPECT_NEAR(rr.sensibleHeat, -r.sensibleHeat, 1e-9);
    EXPECT_NEAR(rr.latentHeat, -r.latentHeat, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Differences within the solvers' precision of the states are 0, and an SHR over no heat is none.

TEST(ProcessZeros, DifferencesOfOneStateSolvedTwoWaysAreZero) {
    const MoistAirProperties e = StateRH(30.0, 50.0);
    auto byTdbW = [](double t, double w) {
        MoistAirProperties v;
        int code = 0;
        EXPECT_TRUE(Calc().CalcTdbWP(t, w, kAtm, v, code, false));
        return v;
    };
    // A dry coil: cooled to 25 °C at the RH that state has, so W comes back from an RH solve.
    const MoistAirProperties dryLeaving = byTdbW(25.0 + kC, e.W);
    const ProcessResult coil =
        RunProcess(Calc(), CoilInput(e, Mass(1), ProcessMode::LeavingTdbRH, 25.0 + kC, dryLeaving.RH));
    ASSERT_TRUE(coil.ok);
    EXPECT_EQ(coil.waterFlow, 0.0);
    EXPECT_EQ(coil.latentHeat, 0.0);
    EXPECT_EQ(coil.sensibleHeat, coil.totalHeat);
    EXPECT_EQ(coil.shr, 1.0);
    // Heating to the entering Tdb: no heat, and no SHR.
    const ProcessResult none =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, e, Mass(1), e.Tdb));
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.totalHeat, 0.0);
    EXPECT_TRUE(std::isnan(none.shr));
    // The load from a state to itself solved from its Tdb and W.
    ProcessInput load = Single(ProcessKind::Load, ProcessMode::None, e, Mass(2.0), 0.0);
    load.other = byTdbW(e.Tdb, e.W);
    const ProcessResult same = RunProcess(Calc(), load);
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(same.totalHeat, 0.0);
    EXPECT_EQ(same.sensibleHeat, 0.0);
    EXPECT_EQ(same.latentHeat, 0.0);
    EXPECT_EQ(same.waterFlow, 0.0);
    EXPECT_TRUE(std::isnan(same.shr));
}

} // namespace
