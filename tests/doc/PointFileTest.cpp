// The point file byte for byte: golden bytes of small files this program writes, size rules, the count
// forms and every malformed case.
#include "doc/PointFile.h"
#include "doc/CTavrelDoc.h"
#include "platform/core/CFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends a 16-bit value low byte first, so 19 becomes 13 00. Counts, tags, the schema and the
// name length share this byte order.
void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Appends the eight bytes of the double's bit pattern, lowest first. Going through the bits rather
// than formatting or rounding the number keeps negative zero and NaN payloads intact.
void PutF64(Bytes& out, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// What precedes the first body in the whole file: new-class tag FF FF, schema 1, name length 0x13
// = 19, then the 19 characters without a terminator. That makes 2 + 2 + 2 + 19 = 25 bytes, a
// figure the offsets and sizes below rely on.
const Bytes kClassRecord = {0xFF, 0xFF, 0x01, 0x00, 0x13, 0x00, 'C', 'M', 'o', 'i', 's', 't', 'A',
                            'i',  'r',  'P',  'r',  'o',  'p',  'O', 'b', 'j', 'e', 'c', 't'};
// Stands before every later body in place of the class record. Read low byte first it is 0x8001:
// the top bit marks a class tag and the rest is class number 1.
const Bytes kClassReference = {0x01, 0x80};

/// The record indices of the 14 values a point stores, in the order of the file: Tdb, Twb, Tdp, P,
/// W, RH, Va, Vm, Da, Dm, Ha, Hm, Sa, Sm. Written out here rather than taken from the writer's own
/// table, so that a change of that table fails these tests instead of changing the format.
constexpr std::array<int, 14> kStoredIndices = {1, 2, 3, 4, 12, 15, 16, 20, 21, 25, 26, 30, 31, 35};

/// A record whose 35 values are all distinct, so any mix-up of fields shows.
MoistAirProperties SampleRecord(double base) {
    MoistAirProperties p;
    // Indices start at 1. The step of 0.125 is exact in binary, so equality checks need no
    // tolerance: base 300 gives 300.125 at index 1 and 304.375 at index 35.
    for (int i = 1; i <= kPropertyCount; ++i)
        p[i] = base + i * 0.125;
    return p;
}

/// The 112-byte body: the 14 stored values in record order.
Bytes Body(const MoistAirProperties& p) {
    Bytes out;
    for (int index : kStoredIndices)
        PutF64(out, p[index]);
    return out;
}

// Joins the parts in order. An inner brace list such as {0x01, 0x00} becomes two literal bytes,
// not a length and a fill value.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

/// What a point looks like after a round trip: the 14 stored values, NOT_COMPUTED elsewhere.
MoistAirProperties StoredPart(const MoistAirProperties& p) {
    MoistAirProperties expected;
    // Filling first matters: values absent from the file must compare equal to the sentinel, not
    // to whatever a new record holds.
    expected.Fill(NOT_COMPUTED);
    for (int index : kStoredIndices)
        expected[index] = p[index];
    return expected;
}

DocError Parse(const Bytes& bytes, PointFileContents& contents) {
    return ParsePointFileBytes(bytes, contents);
}

} // namespace

// Each list is written as a 16-bit count even when it is empty, and no class record appears
// because there is no point to carry it.
TEST(PointFile, EmptyDocumentIsFourZeroBytesAndReadsBackEmpty) {
    const Bytes bytes = PointFileBytes({});
    EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x00, 0x00}));
    PointFileContents back;
    ASSERT_EQ(Parse(bytes, back), DocError::None);
    EXPECT_TRUE(back.siPoints.empty());
    EXPECT_TRUE(back.englishPoints.empty());
}

// Adds up as 2 + 25 + 112 for the SI list and 2 + 2 + 112 for the English list. The class record
// is shared across both lists, so the English point needs only the reference.
TEST(PointFile, OneSIAndOneEnglishPointIs255Bytes) {
    const MoistAirProperties si = SampleRecord(300.0);
    const MoistAirProperties english = SampleRecord(70.0);
    const Bytes expected =
        Concat({{0x01, 0x00}, kClassRecord, Body(si), {0x01, 0x00}, kClassReference, Body(english)});
    ASSERT_EQ(expected.size(), 255u);
    EXPECT_EQ(PointFileBytes({{si}, {english}}), expected);
}

// The class record belongs to the first point written, whichever list holds it. Size: two counts
// of 2 bytes, then 25 + 112, which is 141.
TEST(PointFile, EmptySIListPutsTheClassRecordOnTheFirstEnglishPoint) {
    const MoistAirProperties english = SampleRecord(50.0);
    const Bytes bytes = PointFileBytes({{}, {english}});
    EXPECT_EQ(bytes.size(), 141u);
    EXPECT_EQ(bytes, Concat({{0x00, 0x00, 0x01, 0x00}, kClassRecord, Body(english)}));
}

// One point more than the 255-byte file adds a reference and a body, 2 + 112 = 114 bytes.
TEST(PointFile, OneSIAndTwoEnglishPointsAre369BytesAndRoundTrip) {
    const PointFileContents contents{{SampleRecord(290.0)}, {SampleRecord(60.0), SampleRecord(61.0)}};
    const Bytes bytes = PointFileBytes(contents);
    ASSERT_EQ(bytes.size(), 369u);
    EXPECT_EQ(bytes, Concat({{0x01, 0x00},
                             kClassRecord,
                             Body(contents.siPoints[0]),
                             {0x02, 0x00},
                             kClassReference,
                             Body(contents.englishPoints[0]),
                             kClassReference,
                             Body(contents.englishPoints[1])}));

    // The comparison is against StoredPart because the samples also hold values the file leaves
    // out, which cannot survive the trip.
    PointFileContents back;
    ASSERT_EQ(Parse(bytes, back), DocError::None);
    ASSERT_EQ(back.siPoints.size(), 1u);
    ASSERT_EQ(back.englishPoints.size(), 2u);
    EXPECT_EQ(back.siPoints[0], StoredPart(contents.siPoints[0]));
    EXPECT_EQ(back.englishPoints[0], StoredPart(contents.englishPoints[0]));
    EXPECT_EQ(back.englishPoints[1], StoredPart(contents.englishPoints[1]));
}

TEST(PointFile, BodyHoldsTheFourteenMainValuesInRecordOrder) {
    MoistAirProperties p;
    p.Tdb = 1.0;
    p.P = 4.0;
    p.W = 12.0;
    p.RH = 15.0;
    p.Sm = 35.0;
    p.Ps = 99.0; // not stored
    const Bytes bytes = PointFileBytes({{p}, {}});
    // Rebuilds a double from the file's bytes without using the parser, so an error made alike in
    // writer and reader still shows. The 2 + 25 skips the SI count and the class record to reach
    // the first body.
    auto valueAt = [&](std::size_t bodyOffset) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(bytes[2 + 25 + bodyOffset + i]) << (8 * i);
        return std::bit_cast<double>(bits);
    };
    // Offsets are the position in kStoredIndices times 8, not the record index: P is the fourth
    // stored value, so 3 * 8 = 24, and Sm is the fourteenth, so 13 * 8 = 104.
    EXPECT_EQ(valueAt(0), 1.0);
    EXPECT_EQ(valueAt(24), 4.0);
    EXPECT_EQ(valueAt(32), 12.0);
    EXPECT_EQ(valueAt(40), 15.0);
    EXPECT_EQ(valueAt(104), 35.0);
    EXPECT_EQ(bytes.size(), 2u + 137u + 2u);
}

TEST(PointFile, SentinelIsStoredAsItsBitPatternAndComesBackAsTheSentinel) {
    MoistAirProperties p = SampleRecord(280.0);
    p.Twb = NOT_COMPUTED;
    const Bytes bytes = PointFileBytes({{p}, {}});
    const Bytes sentinel = {0x00, 0x00, 0x00, 0x00, 0x80, 0x84, 0x2E, 0xC1};
    // Twb is the second stored value, so its bytes begin 8 past the start of the body.
    EXPECT_TRUE(std::equal(sentinel.begin(), sentinel.end(), bytes.begin() + 2 + 25 + 8));

    PointFileContents back;
    ASSERT_EQ(Parse(bytes, back), DocError::None);
    EXPECT_EQ(back.siPoints.at(0).Twb, NOT_COMPUTED);
    EXPECT_EQ(back.siPoints.at(0).Tdb, p.Tdb);
}

TEST(PointFile, ValuesAreStoredExactlyAsHeld) {
    // Zero, negative zero, subnormals, extremes and NaN keep their bits.
    const double values[] = {0.0, -0.0, 5e-324, -1.7976931348623157e308, 0.1, 273.15};
    MoistAirProperties p;
    // Six values are spread over fourteen slots by wrapping round, so slot 6 holds 0.0 again and
    // slot 13, which is Sm, is then overwritten with the NaN.
    for (std::size_t i = 0; i < kStoredIndices.size(); ++i)
        p[kStoredIndices[i]] = values[i % std::size(values)];
    p.Sm = std::bit_cast<double>(std::uint64_t{0x7FF8000000000123});
    PointFileContents back;
    // The same record goes into both lists, so a body after a class record and one after a class
    // reference are both covered.
    ASSERT_EQ(Parse(PointFileBytes({{p}, {p}}), back), DocError::None);
    for (int index : kStoredIndices) {
        // Bits are compared because == would fail for the NaN and would accept 0.0 in place of
        // -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.siPoints[0][index]),
                  std::bit_cast<std::uint64_t>(p[index]));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.englishPoints[0][index]),
                  std::bit_cast<std::uint64_t>(p[index]));
    }
}

TEST(PointFile, LoadedPointHoldsNotComputedInTheValuesAFileDoesNotStore) {
    PointFileContents back;
    ASSERT_EQ(Parse(PointFileBytes({{SampleRecord(300.0)}, {}}), back), DocError::None);
    int notStored = 0;
    for (int i = 1; i <= kPropertyCount; ++i) {
        const bool stored =
            std::find(kStoredIndices.begin(), kStoredIndices.end(), i) != kStoredIndices.end();
        if (!stored) {
            EXPECT_EQ(back.siPoints[0][i], NOT_COMPUTED) << "index " << i;
            ++notStored;
        }
    }
    // 35 values less the 14 stored. The count also guards against the loop passing without having
    // checked anything.
    EXPECT_EQ(notStored, 21);
}

// FF FF in the 16-bit field announces a 32-bit count, so 65535 cannot be written short even though
// it would fit. 65536 follows the marker as 00 00 01 00.
TEST(PointFile, CountUsesTheShortFormUpTo65534AndTheLongFormFrom65535) {
    struct Case {
        std::size_t points;
        Bytes countBytes;
    };
    const Case cases[] = {
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {65536, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        PointFileContents contents;
        contents.siPoints.assign(c.points, SampleRecord(300.0));
        const Bytes bytes = PointFileBytes(contents);
        EXPECT_TRUE(std::equal(c.countBytes.begin(), c.countBytes.end(), bytes.begin())) << c.points;
        // The first point takes 137 bytes with its class record, each further one 114 with a
        // reference, and the empty English list ends the file with 2.
        EXPECT_EQ(bytes.size(), c.countBytes.size() + 137 + (c.points - 1) * 114 + 2) << c.points;

        PointFileContents back;
        ASSERT_EQ(Parse(bytes, back), DocError::None) << c.points;
        EXPECT_EQ(back.siPoints.size(), c.points);
        EXPECT_EQ(back.siPoints.back(), StoredPart(contents.siPoints.back()));
    }
}

TEST(PointFile, LongCountFormIsReadForSmallCountsToo) {
    // Another writer may use the long form for any count; the reader accepts it.
    const MoistAirProperties p = SampleRecord(300.0);
    const Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, kClassRecord, Body(p), {0x00, 0x00}});
    PointFileContents back;
    ASSERT_EQ(Parse(bytes, back), DocError::None);
    EXPECT_EQ(back.siPoints.size(), 1u);
}

// Nothing the program writes follows the English list: a file with bytes after it (two point
// files joined, a point file padded with zeros) is not one of its files, and is rejected whole
// rather than read as its first part (whose next save would drop the rest).
TEST(PointFile, BytesAfterTheEnglishListAreRejected) {
    // Ends with a complete English list, so the appended bytes are the sole reason for rejection
    // in the cases built on it.
    const Bytes a = PointFileBytes({{SampleRecord(300.0)}, {SampleRecord(80.0)}});
    const Bytes b = PointFileBytes({{SampleRecord(310.0)}, {}});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"four junk bytes", Concat({a, {0xDE, 0xAD, 0xBE, 0xEF}})},
        {"one zero byte", Concat({a, {0x00}})},
        {"two files joined", Concat({a, b})},
        {"an empty document and zeros", Concat({{0x00, 0x00, 0x00, 0x00}, Bytes(200000, 0x00)})},
    };
    for (const Case& c : cases) {
        PointFileContents back;
        EXPECT_EQ(Parse(c.bytes, back), DocError::BadFormat) << c.what;
        // A failed parse must leave both lists empty, even when complete points were read before
        // the error.
        EXPECT_TRUE(back.siPoints.empty() && back.englishPoints.empty()) << c.what;
    }
    // Counterpart to the cases above: the same bytes with nothing appended are accepted.
    PointFileContents back;
    ASSERT_EQ(Parse(a, back), DocError::None);
    EXPECT_EQ(back.siPoints.size(), 1u);
}

TEST(PointFile, MalformedFilesAreRejected) {
    const MoistAirProperties p = SampleRecord(300.0);
    // Layout used by the cuts and patches below: SI count at 0, tag at 2, schema at 4, name length
    // at 6, name at 8, body at 27, English count at 139, class reference at 141, second body at
    // 143, end at 255.
    const Bytes good = PointFileBytes({{p}, {p}});
    // Works on a copy, so each case differs from the valid file in a single byte.
    auto patched = [&](std::size_t offset, std::uint8_t value) {
        Bytes b = good;
        b[offset] = value;
        return b;
    };
    // The length field matches the given name, so the name alone is wrong. With 300 characters it
    // becomes 2C 01, which exercises the high byte of the length.
    auto withClassName = [&](const std::string& name) {
        Bytes b = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00};
        PutU16(b, static_cast<std::uint16_t>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        return Concat({b, Body(p), {0x00, 0x00}});
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Cuts are placed by the layout above: 139 bytes end right before the English count and 140
    // end halfway through it. Patching 141 gives tag 02 80, a class that was never introduced,
    // while patching 142 gives 01 00, which lacks the class bit. The big object tag case spells
    // class 1 in the longer form, FF 7F and four bytes, and that is refused too.
    const Case cases[] = {
        {"one byte", {0x00}},
        {"SI count only, English count missing", {0x00, 0x00}},
        {"three bytes", {0x00, 0x00, 0x00}},
        {"long form cut short", {0xFF, 0xFF, 0x01, 0x00}},
        {"cut inside the class record", Bytes(good.begin(), good.begin() + 10)},
        {"cut inside the first body", Bytes(good.begin(), good.begin() + 100)},
        {"cut before the English count", Bytes(good.begin(), good.begin() + 139)},
        {"cut inside the English count", Bytes(good.begin(), good.begin() + 140)},
        {"cut inside the last body", Bytes(good.begin(), good.end() - 50)},
        {"last byte missing", Bytes(good.begin(), good.end() - 1)},
        {"schema 02 00", patched(4, 0x02)},
        {"schema 00 00", patched(4, 0x00)},
        {"schema 01 01", patched(5, 0x01)},
        {"class name in other case", withClassName("CMoistAirPropobject")},
        {"other class name", withClassName("CObject")},
        {"class name too short", withClassName("CMoistAirPropObjec")},
        {"class name too long", withClassName("CMoistAirPropObjectX")},
        {"empty class name", withClassName("")},
        {"class name of 300 bytes", withClassName(std::string(300, 'C'))},
        {"class reference before any class record",
         Concat({{0x01, 0x00, 0x01, 0x80}, Body(p), {0x00, 0x00}})},
        {"reference to class 2", patched(141, 0x02)},
        {"null tag", Concat({{0x01, 0x00, 0x00, 0x00}, Body(p), {0x00, 0x00}})},
        {"object back-reference", patched(142, 0x00)},
        {"big object tag", Concat({{0x01, 0x00},
                                   kClassRecord,
                                   Body(p),
                                   {0x01, 0x00, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80},
                                   Body(p)})},
        {"second class record",
         Concat({{0x01, 0x00}, kClassRecord, Body(p), {0x01, 0x00}, kClassRecord, Body(p)})},
    };
    for (const Case& c : cases) {
        PointFileContents back;
        EXPECT_EQ(Parse(c.bytes, back), DocError::BadFormat) << c.what;
        EXPECT_TRUE(back.siPoints.empty() && back.englishPoints.empty()) << c.what;
    }
}

TEST(PointFile, HugeClaimedCountCostsOnlyWhatTheFileHolds) {
    // 4,294,967,295 points claimed, two present: rejected once the data ends, without reserving.
    const MoistAirProperties p = SampleRecord(300.0);
    // Both points are well formed, so the parse fails only when it looks for a third. Bodies for
    // the claimed count would need about 481 GB, so memory may grow only as points are actually
    // read.
    const Bytes bytes =
        Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kClassRecord, Body(p), kClassReference, Body(p)});
    PointFileContents back;
    EXPECT_EQ(Parse(bytes, back), DocError::BadFormat);
    EXPECT_TRUE(back.siPoints.empty());
}

// Zero bytes count as an empty document, whereas a single byte is malformed.
TEST(PointFile, EmptyBytesAreAnEmptyDocument) {
    PointFileContents back;
    // A point is put in beforehand to show that parsing replaces the old contents rather than
    // adding to them.
    back.siPoints.push_back(SampleRecord(1.0));
    EXPECT_EQ(Parse({}, back), DocError::None);
    EXPECT_TRUE(back.siPoints.empty() && back.englishPoints.empty());
}
