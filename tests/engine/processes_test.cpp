// Air-conditioning processes: the balances over a grid of states and flows, the Handbook's worked
// examples, the coil's ADP and BF fed back, and every refusal with its message.
#include "engine/Processes.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kAtm = 0.101325; // MPa
constexpr double kC = 273.15;

MoistAirCalculator& Calc() {
    static MoistAirCalculator c;
    return c;
}

MoistAirProperties StateRH(double tC, double rhPercent, double p = kAtm) {
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(Calc().CalcTdbRHP(tC + kC, rhPercent, p, r, code, false));
    EXPECT_EQ(code, 0);
    return r;
}

MoistAirProperties StateTwb(double tC, double twbC, double p = kAtm) {
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(Calc().CalcTdbTwbP(tC + kC, twbC + kC, p, r, code, false));
    EXPECT_EQ(code, 0);
    return r;
}

AirFlow Mass(double kgPerS) {
    return {AirFlow::DryAirMass, kgPerS};
}
AirFlow Volume(double m3PerS) {
    return {AirFlow::Volume, m3PerS};
}

// |Σ terms| / Σ |terms|: how far a balance is from closing, relative to what flows through it.
double Imbalance(std::initializer_list<double> terms) {
    double sum = 0.0;
    double size = 0.0;
    for (double t : terms) {
        sum += t;
        size += std::fabs(t);
    }
    return size > 0.0 ? std::fabs(sum) / size : 0.0;
}

constexpr double kBalanceTolerance = 1e-9;

ProcessInput MixInput(const MoistAirProperties& a, AirFlow fa, const MoistAirProperties& b, AirFlow fb) {
    ProcessInput in;
    in.kind = ProcessKind::Mixing;
    in.entering = a;
    in.other = b;
    in.flow = fa;
    in.otherFlow = fb;
    return in;
}

ProcessInput CoilInput(const MoistAirProperties& e, AirFlow f, ProcessMode mode, double v1, double v2) {
    ProcessInput in;
    in.kind = ProcessKind::Coil;
    in.mode = mode;
    in.entering = e;
    in.flow = f;
    in.value1 = v1;
    in.value2 = v2;
    return in;
}

ProcessInput Single(ProcessKind kind, ProcessMode mode, const MoistAirProperties& e, AirFlow f, double v1,
                    double v2 = 0.0) {
    ProcessInput in;
    in.kind = kind;
    in.mode = mode;
    in.entering = e;
    in.flow = f;
    in.value1 = v1;
    in.value2 = v2;
    return in;
}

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
                            if (!std::isfinite(r.bypassFactor)) {
                                // A line of little sensible cooling runs flatter than the
                                // saturation curve below the leaving state and never meets it.
                                EXPECT_TRUE(std::isnan(r.adpK));
                                ++noAdp;
                                continue;
                            }
                            const double bf = r.bypassFactor;
                            EXPECT_LT(Imbalance({bf * e.W, (1 - bf) * r.adp.W, -l.W}), 1e-8)
                                << t1 << " " << rh1 << " " << t2 << " " << rh2;
                            EXPECT_LT(Imbalance({bf * e.Hm, (1 - bf) * r.adp.Hm, -l.Hm}), kBalanceTolerance);
                            EXPECT_LE(r.adpK, l.Tdp + 1e-9);
                        }
    EXPECT_GT(computed, 200);
    EXPECT_GT(noAdp, 0);
    EXPECT_GT(computed - noAdp, 80);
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
            ASSERT_TRUE(rs.ok) << ProcessMessage(rs.failure, false);
            EXPECT_NEAR(rs.leaving.RH, 0.7, 1e-9);
            EXPECT_LT(Imbalance({ma * e.W, rs.waterFlow, -ma * rs.leaving.W}), kBalanceTolerance);
            EXPECT_LT(Imbalance({ma * e.Hm, rs.waterFlow * rs.waterEnthalpy, -ma * rs.leaving.Hm}),
                      kBalanceTolerance);
            EXPECT_GT(rs.temperatureChange, 0.0);
            // Evaporative: the wet bulb stays, and the spray water at Twb closes the energy balance
            // as far as the wet bulb itself is solved (a millionth of a kelvin).
            const ProcessResult re = RunProcess(
                Calc(), Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, e, Mass(ma), 0.8));
            ASSERT_TRUE(re.ok) << ProcessMessage(re.failure, false);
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
    ASSERT_TRUE(r.ok) << ProcessMessage(r.failure, false);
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
                    ASSERT_TRUE(back.ok) << ProcessMessage(back.failure, false);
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

TEST(ProcessRoundTrips, ALineThatMissesSaturationHasNoAdp) {
    // 22 °C, 60 % cooled to 8 °C, 80 % at 0.9 bar: the line is flatter in (W, h) than the
    // saturation curve below the leaving state, so no ADP and no BF; the rest of the coil stands.
    const MoistAirProperties e = StateRH(22.0, 60.0, 0.09);
    const ProcessResult r = RunProcess(Calc(), CoilInput(e, Mass(1), ProcessMode::LeavingTdbRH, 8 + kC, 0.8));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(std::isnan(r.adpK));
    EXPECT_TRUE(std::isnan(r.bypassFactor));
    EXPECT_GT(r.totalHeat, 0.0);
    EXPECT_GT(r.shr, 0.0);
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
// Every refusal, with its message.

struct Refusal {
    const char* name;
    ProcessInput input;
    ProcessError error;
    const char* messagePart; // in SI units
};

TEST(ProcessRefusals, EveryErrorHasItsMessage) {
    const MoistAirProperties room = StateRH(24.0, 50.0);
    const MoistAirProperties warm = StateRH(30.0, 50.0);
    const MoistAirProperties cold = StateRH(-5.0, 60.0);
    const MoistAirProperties dry = StateRH(20.0, 0.0);
    const MoistAirProperties lowP = StateRH(24.0, 50.0, 0.09);
    MoistAirProperties broken = room;
    broken.Hm = NOT_COMPUTED;

    auto steam = [&](ProcessMode mode, double v, SteamSupply s, double sv) {
        ProcessInput in = Single(ProcessKind::Steam, mode, room, Mass(1.0), v);
        in.steam = s;
        in.steamValue = sv;
        return in;
    };
    ProcessInput load = Single(ProcessKind::Load, ProcessMode::None, room, Mass(1.0), 0.0);
    load.other = lowP;
    ProcessInput mixBadFlow = MixInput(room, Mass(1.0), warm, Volume(0.0));
    ProcessInput mixBroken = MixInput(room, Mass(1.0), broken, Mass(1.0));
    const MoistAirProperties hotSat = StateRH(60.0, 100.0);
    const MoistAirProperties coldSat = StateRH(0.5, 100.0);
    ProcessInput fog = MixInput(hotSat, Mass(1.0), coldSat, Mass(1.0));

    const Refusal cases[] = {
        {"state not computed", Single(ProcessKind::Sensible, ProcessMode::ToTdb, broken, Mass(1), 300),
         ProcessError::StateNotComputed, "entering state is not fully computed"},
        {"other state not computed", mixBroken, ProcessError::StateNotComputed, "second state"},
        {"pressures", load, ProcessError::DifferentPressures,
         "different pressures (1.01325 bar and 0.9 bar)"},
        {"no flow", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(-1), 300),
         ProcessError::FlowNotPositive, "greater than 0 (given -1)"},
        {"no flow of B", mixBadFlow, ProcessError::FlowNotPositive, "second stream"},
        // Flows beyond any plant overflow the balances (a heat rate of "none", a fog that is none).
        {"flow too large", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1e308), 300),
         ProcessError::FlowTooLarge,
         "The air flow of the entering air is too large (1e+308 kg/s of dry air)"},
        {"flow of B too large", MixInput(room, Mass(1.0), warm, Mass(1e308)), ProcessError::FlowTooLarge,
         "The air flow of the second stream is too large"},
        {"volume flow too large", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Volume(1e300), 300),
         ProcessError::FlowTooLarge, "at most 1e+06 kg/s"},
        {"fog", fog, ProcessError::MixtureFog, "supersaturated (fog)"},
        {"Tdb out of range", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 500),
         ProcessError::TdbOutOfRange, "226.85 °C is out of range: it must be from -100 °C to 200 °C"},
        {"below dew point", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 10 + kC),
         ProcessError::BelowDewPoint, "stops at the dew point, Tdp = 12.9"},
        {"heat rate below dew point",
         Single(ProcessKind::Sensible, ProcessMode::ByHeatRate, room, Mass(1), -50),
         ProcessError::HeatRateBelowDewPoint, "-50 kW cools the air below its dew point"},
        {"heat rate too high", Single(ProcessKind::Sensible, ProcessMode::ByHeatRate, room, Mass(1), 1e6),
         ProcessError::HeatRateOutOfRange, "out of the range"},
        {"coil not colder", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 25 + kC, 0.5),
         ProcessError::CoilNotColder, "must be below the entering Tdb (24 °C)"},
        {"coil wetter", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 20 + kC, 0.9),
         ProcessError::CoilWetter, "wetter than the entering air"},
        {"coil supersaturated", CoilInput(room, Mass(1), ProcessMode::LeavingTdbW, 10 + kC, 0.02),
         ProcessError::LeavingSupersaturated, "above saturation at the leaving Tdb"},
        {"condensate freezes", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, -2 + kC, 0.9),
         ProcessError::CondensateFreezes, "the condensate would freeze"},
        {"ADP freezes", CoilInput(StateRH(20, 20), Mass(1), ProcessMode::AdpBf, -8 + kC, 0.1),
         ProcessError::CondensateFreezes, "the condensate would freeze"},
        {"ADP above dew point", CoilInput(room, Mass(1), ProcessMode::AdpBf, 15 + kC, 0.1),
         ProcessError::AdpAboveDewPoint, "above the entering dew point (Tdp = 12.9"},
        {"ADP of dry air", CoilInput(dry, Mass(1), ProcessMode::AdpBf, 5 + kC, 0.1),
         ProcessError::AdpAboveDewPoint, "no dew point"},
        {"ADP line in fog", CoilInput(StateRH(24, 80), Mass(1), ProcessMode::AdpBf, 4 + kC, 0.05),
         ProcessError::AdpLineInFog,
         "would be supersaturated (fog): the line from the entering air to the ADP"},
        {"bypass factor", CoilInput(room, Mass(1), ProcessMode::AdpBf, 8 + kC, 1.0),
         ProcessError::BypassOutOfRange, "bypass factor must be from 0 up to"},
        {"coil RH", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 12 + kC, 1.2),
         ProcessError::RHOutOfRange, "from 0 to 100 % (given 120 %)"},
        {"coil W", CoilInput(room, Mass(1), ProcessMode::LeavingTdbW, 12 + kC, -0.1),
         ProcessError::WOutOfRange, "from 0 to 1"},
        {"evaporative RH below", Single(ProcessKind::Evaporative, ProcessMode::ToRH, room, Mass(1), 0.3),
         ProcessError::RHBelowEntering, "below the entering RH (50 %)"},
        {"evaporative RH range", Single(ProcessKind::Evaporative, ProcessMode::ToRH, room, Mass(1), 1.5),
         ProcessError::RHOutOfRange, "given 150 %"},
        {"efficiency", Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, room, Mass(1), 1.1),
         ProcessError::EfficiencyOutOfRange, "saturation efficiency must be from 0 to 100 % (given 110 %)"},
        {"wet bulb freezes", Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, cold, Mass(1), 0.5),
         ProcessError::WetBulbFreezes, "the spray water would freeze"},
        {"steam W below", steam(ProcessMode::ToW, 0.001, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::WBelowEntering, "humidifying only adds water"},
        {"steam W range", steam(ProcessMode::ToW, 1.5, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::WOutOfRange, "from 0 to 1 (given 1.5)"},
        {"steam RH below", steam(ProcessMode::ToRH, 0.2, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::RHBelowEntering, "only raises the humidity"},
        {"steam pressure", steam(ProcessMode::ToRH, 0.8, SteamSupply::SaturatedAtPressure, 3.0),
         ProcessError::SteamPressureOutOfRange, "steam pressure 30 bar is out of range"},
        {"steam enthalpy", steam(ProcessMode::ToRH, 0.8, SteamSupply::GivenEnthalpy, 500),
         ProcessError::SteamEnthalpyOutOfRange, "steam enthalpy 500 kJ/kg is out of range: from 2000 kJ/kg"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunProcess(Calc(), c.input);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure.error, c.error);
        const std::string message = ProcessMessage(r.failure, false);
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        EXPECT_FALSE(ProcessMessage(r.failure, true).empty());
    }
}

TEST(ProcessRefusals, MessagesInEnglishUnits) {
    const MoistAirProperties room = StateRH(24.0, 50.0);
    const ProcessResult r =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 10 + kC));
    ASSERT_EQ(r.failure.error, ProcessError::BelowDewPoint);
    const std::string m = ProcessMessage(r.failure, true);
    EXPECT_NE(m.find("Tdp = 55."), std::string::npos) << m;
    EXPECT_NE(m.find("50 °F is below it"), std::string::npos) << m;
    // A flow too large to write in lb/h is named by its limit alone.
    const ProcessResult huge =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1e307), 300));
    ASSERT_EQ(huge.failure.error, ProcessError::FlowTooLarge);
    EXPECT_EQ(ProcessMessage(huge.failure, true),
              "The air flow of the entering air is too large: at most 7.93664e+09 lb/h.");
}

TEST(ProcessUnits, EnglishConversionsRoundTrip) {
    using U = FigureUnit;
    EXPECT_NEAR(process_units::ToEnglish(U::HeatRate, 1.0), 3412.14, 0.01);
    EXPECT_NEAR(process_units::ToEnglish(U::MassFlow, 1.0), 7936.64, 0.01);
    EXPECT_NEAR(process_units::ToEnglish(U::VolumeFlow, 1.0), 2118.88, 0.01);
    EXPECT_NEAR(process_units::ToEnglish(U::Temperature, 273.15), 32.0, 1e-9);
    for (U u : {U::Temperature, U::TemperatureDifference, U::HeatRate, U::MassFlow, U::VolumeFlow,
                U::SpecificEnthalpy, U::Fraction, U::HumidityRatio})
        EXPECT_NEAR(process_units::FromEnglish(u, process_units::ToEnglish(u, 300.0)), 300.0, 1e-10);
}

} // namespace
