// Saturated ice, liquid water and vapour.
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const WaterSubstance water;

struct PhaseCase {
    double tK;
    double volume, volumeTol;     // m³/kg
    double enthalpy, enthalpyTol; // kJ/kg
    double entropy, entropyTol;   // kJ/(kg·K)
};

TEST(SaturatedIce, KnownValues) {
    const PhaseCase cases[] = {
        {273.16, 0.00109, 0.000005, -333.0, 0.5, -1.22, 0.005},
        {173.15, 0.00108, 0.000005, -507.0, 0.5, -2.00, 0.005},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(water.IceVolume(c.tK), c.volume, c.volumeTol) << c.tK;
        EXPECT_NEAR(water.IceEnthalpy(c.tK), c.enthalpy, c.enthalpyTol) << c.tK;
        EXPECT_NEAR(water.IceEntropy(c.tK), c.entropy, c.entropyTol) << c.tK;
    }
    // Melting at the triple point: the latent heat of fusion is about 333.4 kJ/kg, and
    // the entropy of fusion is that heat over 273.16 K.
    EXPECT_NEAR(water.WaterEnthalpy(273.16) - water.IceEnthalpy(273.16), 333.4, 0.1);
    EXPECT_NEAR(water.WaterEntropy(273.16) - water.IceEntropy(273.16),
                (water.WaterEnthalpy(273.16) - water.IceEnthalpy(273.16)) / 273.16, 1e-4);
}

TEST(SaturatedLiquidWater, KnownValues) {
    const PhaseCase cases[] = {
        {293.15, 0.00100, 0.000005, 83.9, 0.05, 0.296, 0.0005},
        {373.15, 0.00104, 0.000005, 419.0, 0.5, 1.31, 0.005},
        {473.15, 0.00116, 0.000005, 852.0, 0.5, 2.33, 0.005},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(water.WaterVolume(c.tK), c.volume, c.volumeTol) << c.tK;
        EXPECT_NEAR(water.WaterEnthalpy(c.tK), c.enthalpy, c.enthalpyTol) << c.tK;
        EXPECT_NEAR(water.WaterEntropy(c.tK), c.entropy, c.entropyTol) << c.tK;
    }
    // Reference state: liquid at the triple point.
    EXPECT_NEAR(water.WaterEnthalpy(273.16), 0.0, 0.001);
    EXPECT_NEAR(water.WaterEntropy(273.16), 0.0, 0.001);
}

TEST(SaturatedLiquidWater, PiecesOfAlphaMeet) {
    // The pieces meet to three digits; the enthalpy rises smoothly through 373.125…373.15 K.
    for (double boundary : {373.125, 403.128}) {
        const double below = water.WaterAlpha(boundary);
        const double above = water.WaterAlpha(std::nextafter(boundary, 1000.0));
        EXPECT_NEAR(below, above, 0.005 * std::fabs(below) + 0.05) << boundary;
        EXPECT_NEAR(water.WaterEntropy(boundary), water.WaterEntropy(std::nextafter(boundary, 1000.0)),
                    0.005);
    }
    double previous = water.WaterEnthalpy(373.10);
    for (double t = 373.105; t <= 373.1501; t += 0.005) {
        const double h = water.WaterEnthalpy(t);
        EXPECT_GT(h, previous) << t;
        EXPECT_LT(h - previous, 0.1) << t;
        EXPECT_NEAR(h, 419.0, 0.5);
        previous = h;
    }
    EXPECT_EQ(water.WaterAlpha(273.1499), 0.0);
    EXPECT_EQ(water.WaterAlpha(473.1501), 0.0);
}

TEST(SaturatedVapour, KnownValues) {
    struct VapourCase {
        double tK, volume, volumeTol, enthalpy, enthalpyTol;
    };
    const VapourCase cases[] = {
        {273.16, 206.0, 0.5, 2500.0, 5.0},
        {373.15, 1.67, 0.005, 2680.0, 5.0},
        {473.15, 0.127, 0.0005, 2790.0, 5.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(water.VaporVolume(c.tK), c.volume, c.volumeTol) << c.tK;
        EXPECT_NEAR(water.VaporEnthalpy(c.tK), c.enthalpy, c.enthalpyTol) << c.tK;
    }
    EXPECT_NEAR(water.VaporEntropy(273.16), 9.16, 0.005);
    EXPECT_NEAR(water.VaporEntropy(373.15), 7.35, 0.005);
    // Latent heat of vaporisation at 100 °C, about 2257 kJ/kg.
    EXPECT_NEAR(water.VaporEnthalpy(373.15) - water.WaterEnthalpy(373.15), 2257.0, 1.0);
}

TEST(SaturatedVapour, UsesTheIceEquationUpToTheTriplePoint) {
    // At exactly 273.16 K the ice equation applies; just above it the liquid one. The two
    // pressures differ by a few µPa there, so the volume changes by about one part in 1e8.
    const double atTriple = water.VaporVolume(273.16);
    const double ps = water.IceSaturationPressure(273.16);
    const double expected =
        1000 * 0.46152 * 273.16 * (1 + water.BPrime(273.16) * ps + water.CPrime(273.16) * (ps * ps)) / ps;
    EXPECT_DOUBLE_EQ(atTriple, expected);
    EXPECT_NEAR(water.VaporVolume(std::nextafter(273.16, 1000.0)) / atTriple, 1.0, 1e-7);
}

TEST(SaturatedPhases, DomainsAndBoundaries) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Ice exists up to 273.16 K, liquid water from 273.15 K; vapour on the union.
    for (double t : {273.1601, 300.0, kNaN, NOT_COMPUTED, 173.1499}) {
        EXPECT_EQ(water.IceVolume(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.IceEnthalpy(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.IceEntropy(t), NOT_COMPUTED) << t;
    }
    for (double t : {273.14, 473.1501, kNaN, NOT_COMPUTED}) {
        EXPECT_EQ(water.WaterVolume(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.WaterEnthalpy(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.WaterEntropy(t), NOT_COMPUTED) << t;
    }
    for (double t : {173.1499, 473.1501, kNaN, NOT_COMPUTED}) {
        EXPECT_EQ(water.VaporVolume(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.VaporEnthalpy(t), NOT_COMPUTED) << t;
        EXPECT_EQ(water.VaporEntropy(t), NOT_COMPUTED) << t;
    }
    // Both condensed phases exist at 273.15 and 273.16 K.
    for (double t : {273.15, 273.16}) {
        EXPECT_NE(water.IceEnthalpy(t), NOT_COMPUTED);
        EXPECT_NE(water.WaterEnthalpy(t), NOT_COMPUTED);
    }
    EXPECT_NE(water.VaporEnthalpy(173.15), NOT_COMPUTED);
    EXPECT_NE(water.VaporEnthalpy(473.15), NOT_COMPUTED);
}

} // namespace
