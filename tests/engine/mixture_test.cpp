// The mixture evaluation: saturation pressures, composition, the condensed phase by Tdb, bad
// points, and the states near boiling where no dry air is left.

#include "engine/MoistAir.h"
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kAtm = 0.101325; // MPa

// A record as a solver hands it to the mixture evaluation.
MoistAirProperties Defined(double tdb, double rh, double p, double twb = NOT_COMPUTED,
                           double tdp = NOT_COMPUTED) {
    MoistAirProperties r;
    r.Tdb = tdb;
    r.RH = rh;
    r.P = p;
    r.Twb = twb;
    r.Tdp = tdp;
    return r;
}

constexpr int kHumidityDependent[] = {8, 9, 10, 11, 12, 13, 14, 20, 25, 30, 35};

TEST(EvaluateMixture, CondensedPhaseByDryBulb) {
    MoistAirCalculator calc;
    MoistAir air;
    // 273.15 K: liquid water, while the saturation pressure is still taken over ice (up to 273.16).
    MoistAirProperties r = Defined(273.15, 0.5, kAtm);
    EXPECT_TRUE(calc.EvaluateMixture(r, false));
    for (double v : {r.Vw, r.Dw, r.Hw, r.Sw})
        EXPECT_NE(v, 0.0);
    for (double v : {r.Vi, r.Di, r.Hi, r.Si})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r.Ps, air.water.IceSaturationPressure(273.15) * 0.000001);
    // −10 °C: ice.
    r = Defined(263.15, 0.5, kAtm);
    calc.EvaluateMixture(r, false);
    for (double v : {r.Vi, r.Di, r.Hi, r.Si})
        EXPECT_NE(v, 0.0);
    for (double v : {r.Vw, r.Dw, r.Hw, r.Sw})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r.Di, 1.0 / r.Vi);
}

TEST(EvaluateMixture, Composition) {
    MoistAirCalculator calc;
    // Dry air.
    MoistAirProperties r = Defined(293.15, 0.0, kAtm);
    calc.EvaluateMixture(r, false);
    EXPECT_EQ(r.Xw, 0.0);
    EXPECT_EQ(r.Xa, 1.0);
    EXPECT_EQ(r.Ww, 0.0);
    EXPECT_EQ(r.Wa, 1.0);
    EXPECT_EQ(r.W, 0.0);
    EXPECT_EQ(r.DS, 0.0);
    EXPECT_GT(r.Ws, 0.0);
    // Saturated air: W is Ws.
    r = Defined(293.15, 1.0, kAtm);
    calc.EvaluateMixture(r, false);
    EXPECT_EQ(r.W, r.Ws);
    EXPECT_EQ(r.DS, 1.0);
    EXPECT_NEAR(r.Ws, 0.0148, 0.0001);
}

// Ww and Wa are the mass fractions of vapour and of dry air in the moist air: W/(1+W) and
// 1/(1+W), summing to 1 (not the mole fraction scaled by the molar-mass ratio).
TEST(EvaluateMixture, WeightFractionsAreMassFractions) {
    MoistAirCalculator calc;
    for (double tdb : {233.15, 293.15, 333.15, 423.15})
        for (double rh : {0.1, 0.5, 1.0})
            for (double p : {kAtm, 1.0, 5.0}) {
                MoistAirProperties r = Defined(tdb, rh, p);
                calc.EvaluateMixture(r, false);
                if (r.W == NOT_COMPUTED)
                    continue;
                SCOPED_TRACE(testing::Message() << tdb << " " << rh << " " << p);
                EXPECT_DOUBLE_EQ(r.Ww, r.W / (1 + r.W));
                EXPECT_DOUBLE_EQ(r.Wa, 1 / (1 + r.W));
                EXPECT_NEAR(r.Ww + r.Wa, 1.0, 1e-15);
                // Mass of vapour per mass of mixture from the mole fraction, as a cross-check.
                const double mw = 18.01528, ma = 28.9645;
                EXPECT_NEAR(r.Ww, r.Xw * mw / (r.Xw * mw + r.Xa * ma), 1e-4 * r.Ww + 1e-12);
            }
    MoistAirProperties r = Defined(293.15, 0.5, kAtm);
    calc.EvaluateMixture(r, false);
    EXPECT_NEAR(r.Ww, 0.00724, 0.00001);
    EXPECT_NEAR(r.Wa, 0.99276, 0.00001);
}

TEST(EvaluateMixture, BadPoint) {
    MoistAirCalculator calc;
    MoistAirProperties r = Defined(293.15, 0.5, kAtm, 290.0, 280.0);
    calc.EvaluateMixture(r, true);
    for (int i : kHumidityDependent)
        EXPECT_EQ(r[i], NOT_COMPUTED) << i;
    for (double v : {r.Va, r.Da, r.Ha, r.Sa, r.Vv, r.Dv, r.Hv, r.Sv, r.Vw, r.Dw, r.Hw, r.Sw}) {
        EXPECT_NE(v, NOT_COMPUTED);
        EXPECT_NE(v, 0.0);
    }
    EXPECT_NE(r.Pwb, NOT_COMPUTED);
    EXPECT_NE(r.Pdp, NOT_COMPUTED);
    // An undetermined wet bulb has no saturation pressure.
    r = Defined(293.15, 0.5, kAtm, NOT_COMPUTED, 280.0);
    calc.EvaluateMixture(r, false);
    EXPECT_EQ(r.Pwb, NOT_COMPUTED);
    EXPECT_NE(r.Pdp, NOT_COMPUTED);
}

// Without an enhancement factor (the saturation pressure times it exceeds P) there is no
// composition and no moist-air property: the state is evaluated as a bad point.
TEST(EvaluateMixture, NoEnhancementFactorIsABadPoint) {
    MoistAirCalculator calc;
    MoistAir air;
    ASSERT_EQ(air.EnhancementFactor(373.15, kAtm), NOT_COMPUTED);
    MoistAirProperties r = Defined(373.15, 0.5, kAtm);
    EXPECT_TRUE(calc.EvaluateMixture(r, false));
    for (int i : kHumidityDependent)
        EXPECT_EQ(r[i], NOT_COMPUTED) << i;
    for (double v : {r.Ps, r.Va, r.Da, r.Ha, r.Sa, r.Vw, r.Dw, r.Hw, r.Sw, r.Vv, r.Dv, r.Hv, r.Sv})
        EXPECT_TRUE(v != NOT_COMPUTED && v != 0.0) << v;
}

// Just below boiling, where the state passes the range check (the saturation pressure does not
// exceed P): the enhancement factor reaches 1, and at RH 1 the vapour can be all of the mixture
// (Xw = 1). Without dry air there is no property per kilogram of dry air: the humidity-dependent
// properties are NOT_COMPUTED as for a bad point, never 0, infinite or the reciprocal of a
// sentinel; the rest of the record is evaluated. Searched over the last doubles below the
// boiling point at many pressures.
TEST(EvaluateMixture, NoDryAirLeftAtTheBoilingPoint) {
    MoistAirCalculator calc;
    MoistAir air;
    int withoutDryAir = 0;
    int evaluated = 0;
    for (int j = 0; j < 400; ++j) {
        const double p = 0.001 + j * 0.0123;
        if (p > 5.0)
            break;
        double lo = 273.16, hi = 473.15;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (air.SaturationPressure(mid) > 1e6 * p ? hi : lo) = mid;
        }
        double tdb = lo;
        for (int k = 0; k < 50; ++k, tdb = std::nextafter(tdb, 0.0)) {
            if (!calc.IsPointInRange(tdb, p))
                continue;
            SCOPED_TRACE(testing::Message() << "P=" << p << " Tdb=" << tdb);
            MoistAirProperties r;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbRHP(tdb, 100, p, r, code, false));
            ++evaluated;
            for (int i = 1; i <= kPropertyCount; ++i)
                EXPECT_TRUE(r[i] == NOT_COMPUTED || std::isfinite(r[i])) << i << ": " << r[i];
            if (r.Vm == NOT_COMPUTED) {
                ++withoutDryAir;
                for (int i : kHumidityDependent)
                    EXPECT_EQ(r[i], NOT_COMPUTED) << i;
            } else {
                EXPECT_LT(r.Xw, 1.0);
                EXPECT_GT(r.Xa, 0.0);
                EXPECT_GT(r.Vm, 0.0);
                EXPECT_EQ(r.Dm, 1.0 / r.Vm);
                EXPECT_NE(r.Hm, NOT_COMPUTED);
                EXPECT_NE(r.Sm, NOT_COMPUTED);
                EXPECT_NE(r.W, 0.0);
            }
            EXPECT_NE(r.Va, NOT_COMPUTED);
            EXPECT_NE(r.Vw, NOT_COMPUTED);
            EXPECT_NE(r.Hv, NOT_COMPUTED);
        }
    }
    EXPECT_GT(evaluated, 10000);
    EXPECT_GT(withoutDryAir, 0);
}

TEST(IsPointInRange, SaturationPressureAgainstTotalPressure) {
    MoistAirCalculator calc;
    EXPECT_TRUE(calc.IsPointInRange(293.15, kAtm));
    EXPECT_FALSE(calc.IsPointInRange(473.15, 0.1));
    EXPECT_TRUE(calc.IsPointInRange(473.15, 5.0));
    EXPECT_FALSE(calc.IsPointInRange(373.15, kAtm)); // ~101418 Pa at 100 °C
    EXPECT_TRUE(calc.IsPointInRange(373.0, kAtm));
    EXPECT_FALSE(calc.IsPointInRange(std::nan(""), kAtm));
    EXPECT_FALSE(calc.IsPointInRange(293.15, std::nan("")));
    EXPECT_FALSE(calc.IsPointInRange(500.0, 5.0)); // no saturation pressure
}

} // namespace
