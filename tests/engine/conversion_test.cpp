// Whole-record conversions between SI and English units.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks in-place conversion of property records in both directions. Records are filled by hand or
// by CalcTdbRHP, converted, and compared field by field, with kProperties telling which formula
// applies to which index. Forward factors are compared exactly and round trips within a tolerance,
// while sentinels, zeros and dimensionless fields must come through unchanged.
constexpr double kAtm = 0.101325; // MPa

TEST(UnitConversion, TemperatureAndPressureFactors) {
    MoistAirCalculator calc;
    // 68 °F lands one unit in the last place above the double nearest 293.15 K, and comes back
    // slightly above 68 °F: conversions are not exact in the last digits.
    const double k = units::FahrenheitToKelvin(68.0);
    // Exact equality pins the rounding, so an algebraically equal rewrite of the conversion may
    // fail here.
    EXPECT_EQ(k, std::nextafter(293.15, 1000.0));
    MoistAirProperties r;
    r.Tdb = k;
    calc.ConvertSIToEnglish(r);
    EXPECT_GT(r.Tdb, 68.0);
    EXPECT_NEAR(r.Tdb, 68.0, 1e-12);
    // The standard atmosphere is about 14.7 psi; 1 psi is 0.0068948 MPa.
    r = MoistAirProperties{};
    r.P = kAtm;
    calc.ConvertSIToEnglish(r);
    EXPECT_NEAR(r.P, 14.696, 0.001);
    r = MoistAirProperties{};
    r.P = 1.0;
    calc.ConvertEnglishToSI(r);
    EXPECT_EQ(r.P, 0.0068948);
}

TEST(UnitConversion, EachKindByItsFactor) {
    MoistAirCalculator calc;
    MoistAirProperties r;
    // Record indices start at 1 while kProperties starts at 0, hence the i - 1 wherever the table
    // is looked up by index.
    for (int i = 1; i <= kPropertyCount; ++i)
        r[i] = 2.0;
    MoistAirProperties e = r;
    calc.ConvertSIToEnglish(e);
    for (const PropertyInfo& info : kProperties) {
        double expected = 2.0;
        // The expected values are compared with EXPECT_EQ, so each factor must agree to the last
        // bit. A temperature of 2 K becomes 3.6 - 459.67 = -456.07 °F.
        switch (info.kind) {
        case QuantityKind::Temperature:
            expected = 2.0 * 1.8 - 459.67;
            break;
        case QuantityKind::Pressure:
            expected = 2.0 * 145.03683935719673;
            break;
        case QuantityKind::Dimensionless:
            break;
        case QuantityKind::SpecificVolume:
            expected = 2.0 * 16.018453258153393;
            break;
        case QuantityKind::Density:
            expected = 2.0 * 0.06242976651267324;
            break;
        case QuantityKind::SpecificEnthalpy:
            expected = 2.0 * 0.42992261392949266;
            break;
        case QuantityKind::SpecificEntropy:
            expected = 2.0 * 0.23884589662749595;
            break;
        }
        EXPECT_EQ(e[info.index], expected) << info.symbol;
    }
    calc.ConvertEnglishToSI(e);
    for (int i = 1; i <= kPropertyCount; ++i)
        EXPECT_NEAR(e[i], 2.0, 1e-12) << kProperties[static_cast<std::size_t>(i - 1)].symbol;
}

TEST(UnitConversion, SentinelsZerosAndFractionsStay) {
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    // The call succeeds although the point is out of range: the code reports that, and the record
    // mixes computed values, sentinels and zeros, which is the mixture needed below.
    ASSERT_TRUE(calc.CalcTdbRHP(473.15, 50, 0.1, r, code, false)); // out of range: sentinels
    ASSERT_EQ(code, CALC_POINT_OUT_OF_RANGE);
    // Each direction starts from a fresh copy of the SI record. Reading SI numbers as English ones
    // does no harm here, since only which fields change is checked.
    for (auto convert : {&MoistAirCalculator::ConvertSIToEnglish, &MoistAirCalculator::ConvertEnglishToSI}) {
        MoistAirProperties c = r;
        (calc.*convert)(c);
        for (int i = 1; i <= kPropertyCount; ++i) {
            if (r[i] == NOT_COMPUTED || r[i] == 0.0) {
                EXPECT_EQ(c[i], r[i]) << i; // the sentinel, and an unevaluated phase's 0
            } else if (kProperties[static_cast<std::size_t>(i - 1)].kind != QuantityKind::Dimensionless) {
                // A temperature maps to itself only at 459.67 / 0.8 = 574.59, in either direction,
                // so an ordinary value must change.
                EXPECT_NE(c[i], r[i]) << i;
            }
        }
        EXPECT_EQ(c.Twb, NOT_COMPUTED);
        EXPECT_EQ(c.Pdp, NOT_COMPUTED);
        EXPECT_EQ(c.Hm, NOT_COMPUTED);
        EXPECT_EQ(c.Vi, 0.0);
    }
    MoistAirProperties f;
    f.Tdb = f.Twb = f.Tdp = NOT_COMPUTED; // the temperature formula is never applied to a 0
    f.RH = 0.5;
    f.W = 0.0073;
    MoistAirProperties g = f;
    calc.ConvertSIToEnglish(g);
    // Comparing whole records also covers the fields that were not set above.
    EXPECT_EQ(g, f);
    calc.ConvertEnglishToSI(g);
    EXPECT_EQ(g, f);
}

TEST(UnitConversion, RoundTripDiffersOnlyInTheLastDigits) {
    MoistAirCalculator calc;
    for (double tdb : {233.15, 293.15, 353.15}) {
        MoistAirProperties r;
        int code = 0;
        ASSERT_TRUE(calc.CalcTdbRHP(tdb, 40, kAtm, r, code, false));
        MoistAirProperties back = r;
        // The inner call's result feeds the outer one, and both must act on back itself, because
        // back is what gets compared.
        calc.ConvertEnglishToSI(calc.ConvertSIToEnglish(back));
        for (int i = 1; i <= kPropertyCount; ++i) {
            if (r[i] == NOT_COMPUTED || r[i] == 0.0)
                EXPECT_EQ(back[i], r[i]) << i;
            else
                EXPECT_NEAR(back[i], r[i], 1e-12 * std::fabs(r[i])) << i;
        }
    }
}

} // namespace
