// Virial coefficients, their derivatives, condensed-phase terms, Henry's constant and the
// enhancement factor.
#include "engine/MoistAirProperties.h"
#include "engine/Substance.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

const Substance s;

TEST(VirialCoefficients, ValuesAtTheIcePoint) {
    const double t = 273.15;
    EXPECT_NEAR(s.Baa(t), -13.2, 0.05);
    EXPECT_NEAR(s.Baw(t), -36.4, 0.05);
    EXPECT_NEAR(s.Bww(t), -1.90e3, 0.005e3);
    EXPECT_NEAR(s.Caaa(t), 1.41e3, 0.005e3);
    EXPECT_NEAR(s.Caaw(t), 861.0, 0.5);
    EXPECT_NEAR(s.Caww(t), -2.24e5, 0.005e5);
    EXPECT_NEAR(s.Cwww(t), -7.20e6, 0.005e6);
}

TEST(VirialCoefficients, WaterVapourCoefficientsFollowFromThePressureSeries) {
    for (double t : {173.15, 273.15, 373.15, 473.15}) {
        const double rt = 8314410.0 * t;
        EXPECT_DOUBLE_EQ(s.Bww(t), rt * s.BPrime(t));
        EXPECT_DOUBLE_EQ(s.Cwww(t), rt * rt * (s.CPrime(t) + s.BPrime(t) * s.BPrime(t)));
    }
}

// Each analytic derivative against a central difference of its function.
TEST(VirialCoefficients, DerivativesMatchCentralDifferences) {
    using Fn = std::function<double(double)>;
    struct Pair {
        const char* name;
        Fn f, df;
    };
    const Pair pairs[] = {
        {"Baa", [](double t) { return s.Baa(t); }, [](double t) { return s.BaaDT(t); }},
        {"Caaa", [](double t) { return s.Caaa(t); }, [](double t) { return s.CaaaDT(t); }},
        {"Baw", [](double t) { return s.Baw(t); }, [](double t) { return s.BawDT(t); }},
        {"Caaw", [](double t) { return s.Caaw(t); }, [](double t) { return s.CaawDT(t); }},
        {"Caww", [](double t) { return s.Caww(t); }, [](double t) { return s.CawwDT(t); }},
        {"Bww", [](double t) { return s.Bww(t); }, [](double t) { return s.BwwDT(t); }},
        {"Cwww", [](double t) { return s.Cwww(t); }, [](double t) { return s.CwwwDT(t); }},
        {"BPrime", [](double t) { return s.BPrime(t); }, [](double t) { return s.BPrimeDT(t); }},
        {"CPrime", [](double t) { return s.CPrime(t); }, [](double t) { return s.CPrimeDT(t); }},
    };
    for (const auto& pair : pairs) {
        for (double t : {173.15, 223.15, 273.15, 323.15, 373.15, 423.15, 473.15}) {
            const double h = 1e-5 * t;
            const double numeric = (pair.f(t + h) - pair.f(t - h)) / (2 * h);
            const double analytic = pair.df(t);
            EXPECT_NEAR(analytic, numeric, 1e-6 * std::fabs(numeric) + 1e-12) << pair.name << " at " << t;
        }
    }
}

TEST(CondensedPhase, Compressibilities) {
    EXPECT_NEAR(s.IceCompressibility(273.15), 1.34e-10, 0.005e-10);
    EXPECT_NEAR(s.WaterCompressibility(373.15), 4.90e-10, 0.005e-10);
    // The second piece continues smoothly beyond 100 °C.
    const double at100 = s.WaterCompressibility(373.15);
    const double above = s.WaterCompressibility(373.15 + 1e-9);
    EXPECT_NEAR(above / at100, 1.0, 1e-3);
    EXPECT_EQ(s.WaterCompressibility(273.14), 0.0);
    EXPECT_EQ(s.WaterCompressibility(473.16), 0.0);
    EXPECT_GT(s.WaterCompressibility(273.15), 0.0);
    EXPECT_GT(s.WaterCompressibility(473.15), 0.0);
}

TEST(CondensedPhase, MolarVolumesMatchTheSpecificVolumes) {
    const WaterSubstance water;
    // 18015.28 turns m³/kg into cm³/mol for water.
    for (double t : {273.15, 300.0, 373.15, 473.15})
        EXPECT_NEAR(s.WaterMolarVolume(t), 18015.28 * water.WaterVolume(t), 1e-12 * 18.0) << t;
    for (double t : {173.15, 233.15, 273.16})
        EXPECT_NEAR(s.IceMolarVolume(t), 18015.28 * water.IceVolume(t), 1e-12 * 20.0) << t;
    EXPECT_NEAR(s.WaterMolarVolume(293.15), 18.05, 0.005);
}

TEST(HenryConstant, ZeroBelowTheIcePoint) {
    // The nitrogen fit has no real value below about 240 K; it is never needed there.
    EXPECT_EQ(s.HenryN2(233.15), NOT_COMPUTED);
    EXPECT_GT(s.HenryN2(273.15), 0.0);
    EXPECT_GT(s.HenryO2(473.15), 0.0);
    EXPECT_EQ(s.HenryConstant(273.1499), 0.0);
    EXPECT_EQ(s.HenryConstant(200.0), 0.0);
    EXPECT_GT(s.HenryConstant(273.15), 0.0);
    EXPECT_NEAR(s.HenryConstant(293.15), 1.02e-10, 0.005e-10);
}

struct EnhancementCase {
    double tK, pMPa, expected, tolerance;
};

TEST(EnhancementFactor, KnownValues) {
    const EnhancementCase cases[] = {
        {273.15, 0.101325, 1.004, 0.0005}, // 0.4 % at the ice point
        {293.15, 0.101325, 1.004, 0.0005}, // and at 20 °C
        {233.15, 0.101325, 1.005, 0.0005}, // 0.5 % at −40 °C
        {173.15, 0.101325, 1.011, 0.0005}, // 1.1 % at 173.15 K
        {293.15, 5.0, 1.16, 0.005},        {473.15, 5.0, 1.12, 0.005},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(s.EnhancementFactor(c.tK, c.pMPa), c.expected, c.tolerance)
            << c.tK << " K " << c.pMPa << " MPa";
}

TEST(EnhancementFactor, BranchAtTheIcePoint) {
    const WaterSubstance water;
    // At 273.15 K the liquid branch (with dissolved air), just below the ice branch. The two
    // differ by far more than rounding at high pressure, where the condensed phase matters.
    const double atIcePoint = s.EnhancementFactor(273.15, 5.0);
    const double below = s.EnhancementFactor(std::nextafter(273.15, 0.0), 5.0);
    EXPECT_NE(atIcePoint, NOT_COMPUTED);
    EXPECT_NE(below, NOT_COMPUTED);
    EXPECT_GT(std::fabs(atIcePoint - below), 1e-4);
    // Above 273.16 K the equilibrium pressure is the liquid one: f·ps stays below p.
    EXPECT_LT(s.EnhancementFactor(300.0, 0.101325) * water.WaterSaturationPressure(300.0), 101325.0);
}

TEST(EnhancementFactor, NotComputedWhenNoDryAirIsLeft) {
    // At 373.15 K the saturation pressure exceeds the standard atmosphere.
    EXPECT_EQ(s.EnhancementFactor(373.15, 0.101325), NOT_COMPUTED);
    // At the boiling pressure itself the gas is pure vapour, and there is nothing to enhance:
    // the first estimate leaves no dry air and the factor settles at 1 (or the pressure,
    // rounded, lies just below ps).
    const WaterSubstance water;
    const double p = water.WaterSaturationPressure(373.12) * 1e-6;
    const double atBoiling = s.EnhancementFactor(373.12, p);
    EXPECT_TRUE(atBoiling == NOT_COMPUTED || std::fabs(atBoiling - 1.0) < 1e-6) << atBoiling;
    for (double pMPa : {0.0, -1.0})
        EXPECT_EQ(s.EnhancementFactor(300.0, pMPa), NOT_COMPUTED) << pMPa;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(s.EnhancementFactor(kNaN, 0.1), NOT_COMPUTED);
    EXPECT_EQ(s.EnhancementFactor(300.0, kNaN), NOT_COMPUTED);
    EXPECT_EQ(s.EnhancementFactor(300.0, kInf), NOT_COMPUTED);
    EXPECT_EQ(s.EnhancementFactor(kInf, 0.1), NOT_COMPUTED);
}

// Near the boiling point, where f·ps approaches p, the substitution is slow or does not settle;
// every call must still return, with a value ≥ 1 or NOT_COMPUTED.
TEST(EnhancementFactor, NearBoilingEveryCallReturns) {
    const WaterSubstance water;
    for (double pMPa : {0.101325, 0.5, 1.5}) {
        // Boiling point for this pressure by bisection on the saturation pressure.
        double lo = 273.15, hi = 473.15;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (water.WaterSaturationPressure(mid) < pMPa * 1e6 ? lo : hi) = mid;
        }
        for (double dt : {-1.0, -0.1, -1e-3, -1e-6, -1e-8, -1e-10, 0.0, 1e-10, 1e-8}) {
            const double f = s.EnhancementFactor(lo + dt, pMPa);
            EXPECT_TRUE(f == NOT_COMPUTED || (std::isfinite(f) && f >= 1.0)) << pMPa << " " << dt << " " << f;
        }
    }
}

} // namespace
