// The archive's byte layout: little-endian values, the two count forms, class records and class
// references, and each way a malformed archive is rejected.
#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A storable class of the tests: one 32-bit value.
class CSample : public CObject {
public:
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    // Stored as four bytes, low byte first, so a value of 9 shows up in the expected bytes as 09
    // 00 00 00.
    std::uint32_t m_value = 0;
};

/// A second storable class, to see class numbering across classes.
class COther : public CObject {
public:
    // There is no Serialize override here, and the expected bytes show that an object of this
    // class adds nothing after its tag or class record.
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
};

// Name, schema number and factory. The cast makes the lambda return CObject* instead of CSample*.
// Schema 3 reappears as 03 00 in the class record, so changing it here means changing
// kSampleRecord and the malformed cases too.
const CRuntimeClass kSampleClass{"CSample", 3, [] { return static_cast<CObject*>(new CSample); }};
const CRuntimeClass kOtherClass{"COther", 1, [] { return static_cast<CObject*>(new COther); }};
// The registrations come after the descriptors because objects in one source file are initialised
// in order of definition. Reading finds a class by its registered name; an unregistered name such
// as CXy ends in unknownClass.
const CClassRegistration kSampleRegistration(&kSampleClass);
const CClassRegistration kOtherRegistration(&kOtherClass);
const CRuntimeClass* CSample::GetThisClass() {
    return &kSampleClass;
}
const CRuntimeClass* COther::GetThisClass() {
    return &kOtherClass;
}

// A class record: the new-class tag FF FF, the schema 3, the name length 7, then the seven
// characters without a terminating zero. The object's own bytes follow directly.
const Bytes kSampleRecord = {0xFF, 0xFF, 0x03, 0x00, 0x07, 0x00, 'C', 'S', 'a', 'm', 'p', 'l', 'e'};

// Runs fn against a storing archive over a memory file and returns the bytes that reached the
// file.
template <typename Fn>
Bytes Store(Fn&& fn) {
    CMemFile file;
    CArchive ar(&file, CArchive::store, 16); // a small buffer exercises the refill paths
    fn(ar);
    // Closing comes before GetData, because bytes may still sit in the archive's buffer until
    // then.
    ar.Close();
    return file.GetData();
}

/// A file that hands out one byte per read, as a slow pipe or network file might.
class COneByteFile : public CFile {
public:
    explicit COneByteFile(Bytes bytes) : m_bytes(std::move(bytes)) {}
    // Returns at most one byte whatever count asks for, and 0 at the end of the data. An archive
    // reading from it has to keep asking until a value is complete, since a short read does not
    // mean the end.
    std::size_t Read(void* buffer, std::size_t count) override {
        if (count == 0 || m_position == m_bytes.size())
            return 0;
        *static_cast<std::uint8_t*>(buffer) = m_bytes[m_position++];
        return 1;
    }
    void Write(const void*, std::size_t) override {}

private:
    Bytes m_bytes;
    std::size_t m_position = 0;
};

// Reads objects until the archive throws, and returns the cause. Valid objects ahead of the fault
// are read and dropped. The loop has no other exit: an archive without any fault ends in endOfFile
// once its bytes run out.
CArchiveException::Cause LoadCause(const Bytes& bytes, const CRuntimeClass* requested) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        for (;;)
            ar.ReadObject(requested);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

TEST(Archive, ValuesAreLittleEndian) {
    const Bytes bytes =
        Store([](CArchive& ar) { ar << std::uint16_t{0x1234} << std::uint32_t{0x89ABCDEF} << 1.0; });
    // The double 1.0 is 0x3FF0000000000000, hence six zero bytes and then F0 3F. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::uint16_t w = 0;
    std::uint32_t dw = 0;
    double d = 0;
    ar >> w >> dw >> d;
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(d, 1.0);
}

TEST(Archive, CountsUseTheShortFormBelow65535) {
    struct Case {
        std::size_t count;
        Bytes bytes;
    };
    // 65534 is the largest count that fits the two-byte form. FF FF announces a 32-bit count, so
    // 65535 itself must take the long form: FF FF, then FF FF 00 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
        CMemFile file(c.bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST(Archive, CountBeyond32BitsIsRefused) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        // 2^32 is one more than the long form can hold. The shift needs a 64-bit size_t.
        ar.WriteCount(std::size_t{1} << 32);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooLarge);
    }
}

TEST(Archive, FirstObjectCarriesTheClassRecordLaterOnesTheReference) {
    CSample a, b, c;
    a.m_value = 1;
    b.m_value = 2;
    c.m_value = 3;
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&c);
    });
    // The class takes number 1 and the first object number 2. Later objects refer to the class by
    // its number with the high bit set: 0x8000 + 1 = 0x8001, stored as 01 80.
    EXPECT_EQ(bytes,
              Concat({kSampleRecord, {1, 0, 0, 0}, {0x01, 0x80, 2, 0, 0, 0}, {0x01, 0x80, 3, 0, 0, 0}}));

    COneByteFile file(bytes);
    CArchive ar(&file, CArchive::load, 16);
    for (std::uint32_t expected = 1; expected <= 3; ++expected) {
        std::unique_ptr<CObject> object = ar.ReadObject(CSample::GetThisClass());
        // Asserted, not just expected, because the static_cast below is valid only for a CSample.
        ASSERT_EQ(object->GetRuntimeClass(), CSample::GetThisClass());
        EXPECT_EQ(static_cast<CSample*>(object.get())->m_value, expected);
    }
}

TEST(Archive, ClassesAndObjectsShareOneNumberSequence) {
    // Class 1, object 2, class 3: a second class is referred to as 03 80.
    CSample sample;
    COther other;
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&sample);
        ar.WriteObject(&other);
        ar.WriteObject(&other);
        ar.WriteObject(&sample);
    });
    const Bytes otherRecord = {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r'};
    // Storing the same object again writes it in full behind a class reference, not as a
    // back-reference to its number. The second sample therefore repeats its four body bytes.
    EXPECT_EQ(bytes,
              Concat({kSampleRecord, {0, 0, 0, 0}, otherRecord, {0x03, 0x80}, {0x01, 0x80, 0, 0, 0, 0}}));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // A null request accepts whichever registered class comes next.
    EXPECT_EQ(ar.ReadObject(nullptr)->GetRuntimeClass(), CSample::GetThisClass());
    EXPECT_EQ(ar.ReadObject(nullptr)->GetRuntimeClass(), COther::GetThisClass());
    EXPECT_EQ(ar.ReadObject(nullptr)->GetRuntimeClass(), COther::GetThisClass());
    EXPECT_EQ(ar.ReadObject(nullptr)->GetRuntimeClass(), CSample::GetThisClass());
}

TEST(Archive, MalformedArchivesNameTheirCause) {
    using C = CArchiveException;
    const Bytes body = {9, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
        const CRuntimeClass* requested;
        C::Cause cause;
    };
    // Several cases also fix the order of checks. The 255-character name and the schema 4 record
    // stop short of further data, yet must give unknownClass and badSchema, not endOfFile. After
    // one CSample, number 1 is the class and 2 the object: 02 00 points back to an object, 02 80
    // uses an object number as a class, and FF 7F with 0x80000001 spells class 1 in the long form
    // although 01 80 would do.
    const Case cases[] = {
        {"empty", {}, &kSampleClass, C::endOfFile},
        {"one byte of a tag", {0xFF}, &kSampleClass, C::endOfFile},
        {"cut inside the class name", Bytes(kSampleRecord.begin(), kSampleRecord.end() - 2), &kSampleClass,
         C::endOfFile},
        {"cut inside the body", Concat({kSampleRecord, {9, 0}}), &kSampleClass, C::endOfFile},
        {"unregistered class",
         {0xFF, 0xFF, 0x03, 0x00, 0x03, 0x00, 'C', 'X', 'y'},
         &kSampleClass,
         C::unknownClass},
        {"unregistered class, any requested",
         {0xFF, 0xFF, 0x03, 0x00, 0x03, 0x00, 'C', 'X', 'y'},
         nullptr,
         C::unknownClass},
        {"another registered class than requested",
         {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r'},
         &kSampleClass,
         C::unknownClass},
        {"name in other case",
         {0xFF, 0xFF, 0x03, 0x00, 0x07, 0x00, 'c', 'S', 'a', 'm', 'p', 'l', 'e'},
         &kSampleClass,
         C::unknownClass},
        {"name length beyond any class",
         {0xFF, 0xFF, 0x03, 0x00, 0xFF, 0x00},
         &kSampleClass,
         C::unknownClass},
        {"other schema",
         {0xFF, 0xFF, 0x04, 0x00, 0x07, 0x00, 'C', 'S', 'a', 'm', 'p', 'l', 'e'},
         &kSampleClass,
         C::badSchema},
        {"null object", {0x00, 0x00}, &kSampleClass, C::badTag},
        {"class reference before the record", {0x01, 0x80}, &kSampleClass, C::badTag},
        {"object back-reference", Concat({kSampleRecord, body, {0x02, 0x00}}), &kSampleClass, C::badTag},
        {"reference to an object number", Concat({kSampleRecord, body, {0x02, 0x80}}), &kSampleClass,
         C::badTag},
        {"big tag for a small class number", Concat({kSampleRecord, body, {0xFF, 0x7F, 0x01, 0, 0, 0x80}}),
         &kSampleClass, C::badTag},
        {"class introduced twice", Concat({kSampleRecord, body, kSampleRecord, body}), &kSampleClass,
         C::badTag},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.bytes, c.requested), c.cause) << c.what;
}

TEST(Archive, LargeWritesAndReadsCrossTheBuffer) {
    Bytes block(1000);
    // The pattern repeats only every 256 bytes, so a lost or doubled 16-byte buffer load would
    // show in the comparison.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes bytes = Store([&](CArchive& ar) {
        ar << std::uint16_t{5};
        ar.Write(block.data(), block.size());
        ar << std::uint16_t{6};
    });
    // 2 + 1000 + 2: Write adds no count of its own, so the reader must know the size. The leading
    // value also shifts the block off the buffer's 16-byte boundaries.
    ASSERT_EQ(bytes.size(), 1004u);
    COneByteFile file(bytes);
    CArchive ar(&file, CArchive::load, 16);
    std::uint16_t first = 0, last = 0;
    Bytes back(block.size());
    ar >> first;
    ar.Read(back.data(), back.size());
    ar >> last;
    EXPECT_EQ(first, 5);
    EXPECT_EQ(back, block);
    // The trailing value comes out right only if the block read consumed exactly 1000 bytes.
    EXPECT_EQ(last, 6);
}
