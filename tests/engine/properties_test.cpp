// The property record, its sentinel and the range predicates.
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PropertyRecord, SentinelBitPattern) {
    // The bits are compared rather than the value, which pins the sentinel exactly: as an IEEE 754
    // double this pattern is -1000000.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(NOT_COMPUTED), 0xC12E848000000000ull);
    EXPECT_FALSE(IsComputed(NOT_COMPUTED));
    EXPECT_TRUE(IsComputed(0.0));
}

TEST(PropertyRecord, ThirtyFiveDoublesInOrder) {
    // Equality rules out padding and extra members; the memcpy into raw below relies on this.
    static_assert(sizeof(MoistAirProperties) == 35 * sizeof(double));
    MoistAirProperties r;
    // A new record holds zeros, and IsComputed(0.0) is true, so a fresh record does not read as
    // uncomputed until Fill(NOT_COMPUTED) is called.
    for (int i = 1; i <= kPropertyCount; ++i)
        EXPECT_EQ(r[i], 0.0) << i;
    // Each index gets its own value, so two swapped fields would show up: index 12 stores 112.0,
    // which must come back as W.
    for (int i = 1; i <= kPropertyCount; ++i)
        r[i] = 100.0 + i;
    // The 12th value is W, the 15th RH; first and last are Tdb and Sm.
    EXPECT_EQ(r.Tdb, 101.0);
    EXPECT_EQ(r.P, 104.0);
    EXPECT_EQ(r.W, 112.0);
    EXPECT_EQ(r.RH, 115.0);
    EXPECT_EQ(r.Va, 116.0);
    EXPECT_EQ(r.Sm, 135.0);
    // The fields lie in memory in index order, as a point file copies them.
    double raw[35];
    // Indexing through r[i] starts at 1 but raw starts at 0, so W, the 12th value, lands in
    // raw[11] as 112.0.
    std::memcpy(raw, &r, sizeof raw);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(raw[i], 101.0 + i) << i;
    // Copies are whole.
    const MoistAirProperties copy = r;
    EXPECT_EQ(copy, r);
    // Overwriting r after the copy shows that the two share no storage: copy keeps 101 to 135, and
    // the comparison must notice the difference.
    r.Fill(NOT_COMPUTED);
    for (int i = 1; i <= kPropertyCount; ++i)
        EXPECT_EQ(r[i], NOT_COMPUTED);
    EXPECT_NE(copy, r);
}

TEST(PropertyRecord, SymbolTable) {
    const char* expected[] = {"Tdb", "Twb", "Tdp", "P",  "Ps", "Pwb", "Pdp", "Xw", "Xa", "Ww", "Wa", "W",
                              "Ws",  "DS",  "RH",  "Va", "Vi", "Vw",  "Vv",  "Vm", "Da", "Di", "Dw", "Dv",
                              "Dm",  "Ha",  "Hi",  "Hw", "Hv", "Hm",  "Sa",  "Si", "Sw", "Sv", "Sm"};
    // A set drops duplicates, so it reaches 35 entries only if no symbol repeats.
    std::set<std::string> seen;
    for (int i = 0; i < kPropertyCount; ++i) {
        EXPECT_EQ(kProperties[i].index, i + 1);
        EXPECT_STREQ(kProperties[i].symbol, expected[i]);
        seen.insert(kProperties[i].symbol);
    }
    EXPECT_EQ(seen.size(), 35u);
    EXPECT_EQ(kProperties[0].kind, QuantityKind::Temperature);
    EXPECT_EQ(kProperties[6].kind, QuantityKind::Pressure);
    // Here i is the one-based index, 8 (Xw) to 15 (RH), hence the i - 1. The other checks use the
    // zero-based position directly, so 19 is Vm, the 20th property.
    for (int i = 8; i <= 15; ++i)
        EXPECT_EQ(kProperties[i - 1].kind, QuantityKind::Dimensionless) << i;
    EXPECT_EQ(kProperties[19].kind, QuantityKind::SpecificVolume);
    EXPECT_EQ(kProperties[24].kind, QuantityKind::Density);
    EXPECT_EQ(kProperties[29].kind, QuantityKind::SpecificEnthalpy);
    EXPECT_EQ(kProperties[34].kind, QuantityKind::SpecificEntropy);
}

TEST(RangePredicates, InclusiveBounds) {
    EXPECT_TRUE(IsTemperatureInRange(173.15));
    EXPECT_TRUE(IsTemperatureInRange(473.15));
    EXPECT_FALSE(IsTemperatureInRange(173.15 - 0.0001));
    EXPECT_FALSE(IsTemperatureInRange(473.15 + 0.0001));
    EXPECT_TRUE(IsPressureInRange(0.000001));
    EXPECT_TRUE(IsPressureInRange(5.0));
    EXPECT_FALSE(IsPressureInRange(0.0));
    EXPECT_FALSE(IsPressureInRange(5.0000001));
    EXPECT_TRUE(IsPercentInRange(0.0));
    EXPECT_TRUE(IsPercentInRange(100.0));
    EXPECT_FALSE(IsPercentInRange(101.0));
    EXPECT_FALSE(IsPercentInRange(-1.0));
    EXPECT_TRUE(IsFractionInRange(0.0));
    EXPECT_TRUE(IsFractionInRange(1.0));
    EXPECT_FALSE(IsFractionInRange(1.01));
    // Even a rounding-sized negative is rejected, so the lower bound has no tolerance.
    EXPECT_FALSE(IsFractionInRange(-1e-12));
}

TEST(RangePredicates, RejectTheSentinelNaNAndInfinity) {
    // NaN fails every ordered comparison, so a predicate must require v >= low && v <= high;
    // testing !(v < low || v > high) would let NaN through.
    for (double v : {NOT_COMPUTED, kNaN, -kNaN, kInf, -kInf}) {
        EXPECT_FALSE(IsTemperatureInRange(v)) << v;
        EXPECT_FALSE(IsPressureInRange(v)) << v;
        EXPECT_FALSE(IsPercentInRange(v)) << v;
        EXPECT_FALSE(IsFractionInRange(v)) << v;
    }
}

} // namespace
