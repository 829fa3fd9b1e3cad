// The standard atmosphere against the Handbook's table of pressures by altitude (ASHRAE Handbook -
// Fundamentals, psychrometrics chapter, table 1), which gives kPa to three or four significant
// digits: the formula must reproduce each entry to the table's last digit.
#include "engine/StandardAtmosphere.h"

#include <gtest/gtest.h>

namespace {

struct TableEntry {
    double altitudeM;
    double pressureKPa; // as printed
    double tolerance;   // half a unit of the printed last digit
};

constexpr TableEntry kTable[] = {
    {-500.0, 107.478, 0.0005}, {0.0, 101.325, 0.0005},   {500.0, 95.461, 0.0005},  {1000.0, 89.875, 0.0005},
    {1500.0, 84.556, 0.0005},  {2000.0, 79.495, 0.0005}, {2500.0, 74.682, 0.0005}, {3000.0, 70.108, 0.0005},
    {4000.0, 61.640, 0.0005},  {5000.0, 54.020, 0.0005}, {6000.0, 47.181, 0.0005}, {8000.0, 35.600, 0.0005},
    {10000.0, 26.436, 0.0005},
};

TEST(StandardAtmosphere, HandbookTable) {
    for (const TableEntry& e : kTable)
        EXPECT_NEAR(atmosphere::StandardAtmospherePressureKPa(e.altitudeM), e.pressureKPa, e.tolerance)
            << "Z = " << e.altitudeM << " m";
}

// The full standard atmosphere (ICAO) as commonly quoted to four digits; the Handbook's formula is
// its fit, within 0.1 % over the range.
TEST(StandardAtmosphere, CloseToTheFullStandardAtmosphere) {
    constexpr TableEntry kIcao[] = {
        {1000.0, 89.88, 0.0}, {2000.0, 79.50, 0.0}, {5000.0, 54.05, 0.0}, {11000.0, 22.63, 0.0}};
    for (const TableEntry& e : kIcao)
        EXPECT_NEAR(atmosphere::StandardAtmospherePressureKPa(e.altitudeM), e.pressureKPa,
                    e.pressureKPa * 1e-3)
            << "Z = " << e.altitudeM << " m";
}

TEST(StandardAtmosphere, MegapascalsAndFeet) {
    EXPECT_DOUBLE_EQ(atmosphere::StandardAtmospherePressureMPa(0.0), 0.101325);
    EXPECT_DOUBLE_EQ(atmosphere::FeetToMetres(1000.0), 304.8);
    // 4921 ft is 1499.9 m.
    EXPECT_NEAR(atmosphere::StandardAtmospherePressureKPa(atmosphere::FeetToMetres(4921.0)), 84.556, 0.002);
}

TEST(StandardAtmosphere, Range) {
    EXPECT_TRUE(atmosphere::IsAltitudeInRange(-500.0));
    EXPECT_TRUE(atmosphere::IsAltitudeInRange(11000.0));
    EXPECT_FALSE(atmosphere::IsAltitudeInRange(-500.001));
    EXPECT_FALSE(atmosphere::IsAltitudeInRange(11000.5));
}

} // namespace
