// Saturation pressure over ice and liquid water, its slope and the domain predicates.
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const WaterSubstance water;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(WaterSubstanceRanges, BoundsAreInclusiveAndNaNFails) {
    EXPECT_TRUE(water.InIceRange(173.15));
    EXPECT_TRUE(water.InIceRange(273.16));
    EXPECT_FALSE(water.InIceRange(173.1499));
    EXPECT_FALSE(water.InIceRange(273.1601));
    EXPECT_TRUE(water.InWaterRange(273.15));
    EXPECT_TRUE(water.InWaterRange(473.15));
    EXPECT_FALSE(water.InWaterRange(273.1499));
    EXPECT_FALSE(water.InWaterRange(473.1501));
    EXPECT_FALSE(water.InIceRange(kNaN));
    EXPECT_FALSE(water.InWaterRange(kNaN));
    EXPECT_FALSE(water.InIceRange(NOT_COMPUTED));
    EXPECT_FALSE(water.InWaterRange(NOT_COMPUTED));
}

struct PressureCase {
    double tK;
    double expectedPa;
    double tolerancePa;
};

// Published values: the triple-point pressure, and the value given for checking programs of the
// IAPWS 2011 sublimation-pressure equation (IAPWS R14-08(2011)) at 230 K. The 1983 fit lies 3.2e-4
// above that equation there (8.9502 Pa), and 1.8e-4 above it at 173.15 K (0.0014049 Pa).
TEST(WaterSubstanceSaturation, IceEquation) {
    const PressureCase cases[] = {
        {173.15, 0.0014, 0.00005},      // the lowest temperature of the system
        {273.16, 611.657, 0.001},       // triple point
        {230.0, 8.947352740189, 0.004}, // IAPWS R14-08(2011) check value
    };
    for (const auto& c : cases)
        EXPECT_NEAR(water.IceSaturationPressure(c.tK), c.expectedPa, c.tolerancePa) << c.tK;
}

TEST(WaterSubstanceSaturation, LiquidEquation) {
    const PressureCase cases[] = {
        {293.15, 2340.0, 5.0},     // about 2.34 kPa at 20 °C
        {373.15, 101419.0, 1.0},   // about 94 Pa above the standard atmosphere
        {473.15, 1.56e6, 0.005e6}, // about 1.56 MPa
    };
    for (const auto& c : cases)
        EXPECT_NEAR(water.WaterSaturationPressure(c.tK), c.expectedPa, c.tolerancePa) << c.tK;
    EXPECT_NEAR(water.WaterSaturationPressure(373.15) - 101325.0, 94.0, 0.5);
}

// Independent reference values: the IAPWS-95 vapour pressure and the IAPWS 2011 sublimation
// pressure, in kPa as commonly tabulated. The 1983 fits stay within about 2e-4 of them over liquid
// water; the relative tolerance of each row also covers its printed digits.
TEST(WaterSubstanceSaturation, AgreesWithIndependentReferenceValues) {
    struct Reference {
        double tC;
        double kPa;
        double relativeTolerance;
    };
    const Reference iceTable[] = {
        {-60.0, 1.08e-3, 5e-3},
        {-40.0, 0.01284, 1e-3},
        {-20.0, 0.10326, 1e-3},
        {-10.0, 0.25987, 1e-3},
    };
    const Reference liquidTable[] = {
        {0.01, 0.611657, 3e-4}, {20.0, 2.3392, 3e-4},  {40.0, 7.3849, 3e-4},
        {60.0, 19.946, 3e-4},   {100.0, 101.42, 3e-4}, {200.0, 1554.9, 3e-4},
    };
    for (const auto& row : iceTable) {
        const double p = water.IceSaturationPressure(row.tC + 273.15) / 1000.0;
        EXPECT_NEAR(p / row.kPa, 1.0, row.relativeTolerance) << row.tC;
    }
    for (const auto& row : liquidTable) {
        const double p = water.WaterSaturationPressure(row.tC + 273.15) / 1000.0;
        EXPECT_NEAR(p / row.kPa, 1.0, row.relativeTolerance) << row.tC;
    }
}

TEST(WaterSubstanceSaturation, OverlapOfTheTwoEquations) {
    // At 273.15 K both are defined; over ice lies a few hundredths of a pascal lower.
    const double diff15 = water.WaterSaturationPressure(273.15) - water.IceSaturationPressure(273.15);
    EXPECT_GT(diff15, 0.01);
    EXPECT_LT(diff15, 0.1);
    // At 273.16 K they agree to a thousandth of a pascal.
    EXPECT_NEAR(water.WaterSaturationPressure(273.16), water.IceSaturationPressure(273.16), 0.001);
}

TEST(WaterSubstanceSaturation, OutsideTheDomainIsNotComputed) {
    EXPECT_EQ(water.IceSaturationPressure(173.1499), NOT_COMPUTED);
    EXPECT_EQ(water.IceSaturationPressure(273.1601), NOT_COMPUTED);
    EXPECT_EQ(water.WaterSaturationPressure(273.1499), NOT_COMPUTED);
    EXPECT_EQ(water.WaterSaturationPressure(473.1501), NOT_COMPUTED);
    EXPECT_EQ(water.IceSaturationPressure(kNaN), NOT_COMPUTED);
    EXPECT_EQ(water.WaterSaturationPressure(kNaN), NOT_COMPUTED);
    EXPECT_EQ(water.WaterSaturationPressure(NOT_COMPUTED), NOT_COMPUTED);
}

TEST(WaterSubstanceSaturation, Slope) {
    EXPECT_NEAR(water.WaterSaturationSlope(273.16), 44.4, 0.05);
    EXPECT_NEAR(water.WaterSaturationSlope(373.15), 3620.0, 5.0);
    // Agrees with a central difference of the pressure.
    for (double t : {280.0, 320.0, 400.0, 460.0}) {
        const double h = 1e-3;
        const double numeric =
            (water.WaterSaturationPressure(t + h) - water.WaterSaturationPressure(t - h)) / (2 * h);
        EXPECT_NEAR(water.WaterSaturationSlope(t) / numeric, 1.0, 1e-7) << t;
    }
}

TEST(MoistAirSaturation, SwitchesToLiquidAtTheTriplePoint) {
    const MoistAir air;
    EXPECT_EQ(air.SaturationPressure(273.16), water.WaterSaturationPressure(273.16));
    const double below = std::nextafter(273.16, 0.0);
    EXPECT_EQ(air.SaturationPressure(below), water.IceSaturationPressure(below));
    // 273.15 K lies on the ice side.
    EXPECT_EQ(air.SaturationPressure(273.15), water.IceSaturationPressure(273.15));
    EXPECT_EQ(air.SaturationPressure(173.15), water.IceSaturationPressure(173.15));
    EXPECT_EQ(air.SaturationPressure(473.15), water.WaterSaturationPressure(473.15));
    EXPECT_EQ(air.SaturationPressure(173.1499), NOT_COMPUTED);
    EXPECT_EQ(air.SaturationPressure(473.1501), NOT_COMPUTED);
    EXPECT_EQ(air.SaturationPressure(kNaN), NOT_COMPUTED);
}

} // namespace
