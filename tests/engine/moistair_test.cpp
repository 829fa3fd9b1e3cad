// Moist air: saturation mole fractions, humidity ratio, volume, enthalpy and entropy.
#include "engine/DryAir.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kAtm = 0.101325; // MPa
constexpr double kAny = std::numeric_limits<double>::infinity();

struct MoistCase {
    double tK, rh, pMPa;
    double xw, xwTol;
    double w, wTol;
    double volume, volumeTol;
    double enthalpy, enthalpyTol;
    double entropy, entropyTol;
};

TEST(MoistAir, KnownValues) {
    const MoistCase cases[] = {
        {293.15, 0.5, kAtm, 0.0116, 0.00005, 0.00729, 0.000005, 0.840, 0.0005, 38.6, 0.05, 0.140, 0.0005},
        {293.15, 1.0, kAtm, 0.0, kAny, 0.0148, 0.00005, 0.850, 0.0005, 57.6, 0.05, 0.0, kAny},
        {273.15, 0.0, kAtm, 0.0, 0.0, 0.0, 0.0, 0.773, 0.0005, 0.0, 1e-5, 0.0, 1e-5},
        {233.15, 1.0, kAtm, 0.0, kAny, 7.93e-5, 0.005e-5, 0.0, kAny, -40.0, 0.05, 0.0, kAny},
        {473.15, 1.0, 5.0, 0.347, 0.0005, 0.331, 0.0005, 0.0402, 0.00005, 1.11e3, 0.005e3, 0.0, kAny},
    };
    for (const auto& c : cases) {
        MoistAir air;
        EXPECT_NEAR(air.HumidityRatio(c.tK, c.rh, c.pMPa), c.w, c.wTol) << c.tK << " " << c.rh;
        EXPECT_NEAR(air.Volume(c.tK, c.rh, c.pMPa), c.volume, c.volumeTol) << c.tK << " " << c.rh;
        EXPECT_NEAR(air.xw, c.xw, c.xwTol) << c.tK << " " << c.rh;
        EXPECT_NEAR(air.Enthalpy(c.tK, c.rh, c.pMPa), c.enthalpy, c.enthalpyTol) << c.tK << " " << c.rh;
        EXPECT_NEAR(air.Entropy(c.tK, c.rh, c.pMPa), c.entropy, c.entropyTol) << c.tK << " " << c.rh;
    }
}

// The dry-air object solves its volume to 0.001 cm³/mol, the mixture to 1e-6: the two agree
// to what the looser tolerance allows.
TEST(MoistAir, DryMixtureEqualsDryAir) {
    const DryAir dry;
    MoistAir air;
    for (double t : {173.15, 273.15, 293.15, 373.15, 473.15}) {
        for (double p : {1e-6, kAtm, 5.0}) {
            if (air.EnhancementFactor(t, p) == NOT_COMPUTED)
                continue;
            const double va = dry.Volume(t, p);
            EXPECT_NEAR(air.Volume(t, 0.0, p) / va, 1.0, 1e-5) << t << " " << p;
            EXPECT_EQ(air.xw, 0.0);
            EXPECT_EQ(air.xa, 1.0);
            EXPECT_NEAR(air.Enthalpy(t, 0.0, p), dry.Enthalpy(t, va), 1e-4) << t << " " << p;
            EXPECT_NEAR(air.Entropy(t, 0.0, p), dry.Entropy(t, p, va), 1e-6) << t << " " << p;
        }
    }
}

TEST(MoistAir, FieldsAfterEnthalpy) {
    MoistAir air;
    for (double rh : {0.0, 0.3, 1.0}) {
        air.SetSaturationFractions(300.0, kAtm);
        const double xwSat = air.xw;
        EXPECT_DOUBLE_EQ(air.xa + air.xw, 1.0);
        air.Enthalpy(300.0, rh, kAtm);
        EXPECT_EQ(air.xw, rh * xwSat);
        EXPECT_EQ(air.xa + air.xw, 1.0);
        // The mixing rules hold at the pure limits.
        if (rh == 0.0) {
            EXPECT_EQ(air.Bm, air.Baa(300.0));
            EXPECT_EQ(air.Cm, air.Caaa(300.0));
        }
    }
    // BmDT and CmDT apply the mixing rules to the derivatives.
    air.MolarVolume(300.0, 0.0, kAtm);
    EXPECT_DOUBLE_EQ(air.BmDT(300.0), air.BaaDT(300.0));
    EXPECT_DOUBLE_EQ(air.CmDT(300.0), air.CaaaDT(300.0));
}

TEST(MoistAir, SaturationFractions) {
    MoistAir air;
    air.SetSaturationFractions(293.15, kAtm);
    const double expected =
        air.EnhancementFactor(293.15, kAtm) * air.SaturationPressure(293.15) / (kAtm * 1e6);
    EXPECT_DOUBLE_EQ(air.xw, expected);
    EXPECT_NEAR(air.xw, 0.0232, 0.00005);
    // Saturation mole fraction and humidity ratio agree.
    const double x = air.xw;
    EXPECT_NEAR(air.HumidityRatio(293.15, 1.0, kAtm), 0.62198 * x / (1 - x), 1e-15);
    // Without a defined enhancement factor the fractions are the sentinel.
    air.SetSaturationFractions(373.15, kAtm);
    EXPECT_EQ(air.xw, NOT_COMPUTED);
    EXPECT_EQ(air.xa, NOT_COMPUTED);
}

TEST(MoistAir, NotComputedWithoutEnhancementFactorOrDryAir) {
    MoistAir air;
    // 373.15 K at the standard atmosphere: saturation pressure above the total pressure.
    EXPECT_EQ(air.HumidityRatio(373.15, 0.5, kAtm), NOT_COMPUTED);
    EXPECT_EQ(air.MolarVolume(373.15, 0.5, kAtm), NOT_COMPUTED);
    EXPECT_EQ(air.Volume(373.15, 0.5, kAtm), NOT_COMPUTED);
    EXPECT_EQ(air.Enthalpy(373.15, 0.5, kAtm), NOT_COMPUTED);
    EXPECT_EQ(air.Entropy(373.15, 0.5, kAtm), NOT_COMPUTED);
    // No dry air left: the quantities per kg of dry air do not exist.
    air.MolarVolume(300.0, 0.5, kAtm);
    air.xa = 0.0;
    air.xw = 1.0;
    EXPECT_EQ(air.EnthalpyAtVolume(300.0, 24000.0), NOT_COMPUTED);
    EXPECT_EQ(air.EntropyAtVolume(300.0, kAtm, 24000.0), NOT_COMPUTED);
    air.xa = -1e-12;
    EXPECT_EQ(air.EnthalpyAtVolume(300.0, 24000.0), NOT_COMPUTED);
    // A failed molar volume propagates.
    air.MolarVolume(300.0, 0.5, kAtm);
    EXPECT_EQ(air.EnthalpyAtVolume(300.0, NOT_COMPUTED), NOT_COMPUTED);
    EXPECT_EQ(air.EntropyAtVolume(300.0, kAtm, NOT_COMPUTED), NOT_COMPUTED);
}

TEST(MoistAir, OutsideTheTemperatureDomain) {
    MoistAir air;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (double t : {173.1499, 473.1501, kNaN, NOT_COMPUTED}) {
        EXPECT_EQ(air.HumidityRatio(t, 0.5, kAtm), NOT_COMPUTED) << t;
        EXPECT_EQ(air.Volume(t, 0.5, kAtm), NOT_COMPUTED) << t;
        EXPECT_EQ(air.Enthalpy(t, 0.5, kAtm), NOT_COMPUTED) << t;
        EXPECT_EQ(air.Entropy(t, 0.5, kAtm), NOT_COMPUTED) << t;
    }
}

TEST(MoistAir, HumidityRatioAtTheBoilingPressure) {
    // p within 1 mPa of ps is taken as ps: saturated air there is pure vapour, with no dry air
    // to refer the humidity ratio to; dry air at that pressure still has W = 0.
    MoistAir air;
    const double ps = air.SaturationPressure(350.0);
    EXPECT_EQ(air.HumidityRatio(350.0, 1.0, ps * 1e-6), NOT_COMPUTED);
    EXPECT_EQ(air.HumidityRatio(350.0, 0.0, ps * 1e-6), 0.0);
    EXPECT_EQ(air.Volume(350.0, 1.0, ps * 1e-6), NOT_COMPUTED);
    EXPECT_EQ(air.Enthalpy(350.0, 1.0, ps * 1e-6), NOT_COMPUTED);
    // A little above the boiling pressure the air is nearly all vapour, yet defined.
    const double w = air.HumidityRatio(350.0, 1.0, ps * 1e-6 * 1.05);
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_GT(w, 5.0);
}

TEST(MoistAir, EnthalpyGrowsWithHumidityAndTemperature) {
    MoistAir air;
    double previous = -kAny;
    for (double rh = 0.0; rh <= 1.0001; rh += 0.1) {
        const double h = air.Enthalpy(300.0, rh, kAtm);
        EXPECT_GT(h, previous);
        previous = h;
    }
    previous = -kAny;
    for (double t = 175.0; t < 470.0; t += 5.0) {
        const double h = air.Enthalpy(t, 0.5, 5.0);
        EXPECT_GT(h, previous) << t;
        previous = h;
    }
}

} // namespace

namespace {

// Enthalpy and Entropy share one evaluation of the coefficients; they must equal the
// composition of MolarVolume with EnthalpyAtVolume and EntropyAtVolume bit for bit.
TEST(MoistAir, EnthalpyAndEntropyEqualTheirComposition) {
    MoistAir shared;
    MoistAir composed;
    for (double t : {173.15, 233.15, 273.15, 273.16, 300.0, 373.125, 420.0, 473.15})
        for (double p : {1e-6, 0.101325, 5.0})
            for (double rh : {0.0, 0.4, 1.0}) {
                const double h = shared.Enthalpy(t, rh, p);
                const double vm = composed.MolarVolume(t, rh, p);
                EXPECT_EQ(h, composed.EnthalpyAtVolume(t, vm)) << t << " " << rh << " " << p;
                EXPECT_EQ(shared.xa, composed.xa);
                EXPECT_EQ(shared.Cm, composed.Cm);
                const double s = shared.Entropy(t, rh, p);
                EXPECT_EQ(s, composed.EntropyAtVolume(t, p, composed.MolarVolume(t, rh, p)))
                    << t << " " << rh << " " << p;
            }
}

} // namespace

namespace {

// Between 273.15 and 273.16 K the moist-air saturation pressure is over ice while the enhancement
// factor is over liquid water; the humidity ratio combines the two as defined.
TEST(MoistAir, HumidityRatioAcrossThePhaseSwitchPoints) {
    const MoistAir air;
    for (double t : {std::nextafter(273.15, 0.0), 273.15, 273.155, std::nextafter(273.16, 0.0), 273.16})
        for (double p : {0.001, 0.101325, 5.0})
            for (double rh : {0.3, 1.0}) {
                const double x = rh * air.EnhancementFactor(t, p) * air.SaturationPressure(t) / (1e6 * p);
                EXPECT_EQ(air.HumidityRatio(t, rh, p), 0.62198 * x / (1 - x)) << t << " " << p << " " << rh;
            }
}

} // namespace
