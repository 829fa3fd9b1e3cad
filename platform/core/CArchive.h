// Binary archive: little-endian integers and doubles, counts in a short or long form, and objects
// introduced by a class record on their class's first appearance and by a class reference after.
//
// Layout of an object: a 16-bit tag, then the object's own data.
//   FF FF, schema (16 bits), name length (16 bits), name bytes  - class record, first use of a class
//   80 00 | n                                                    - class reference to class number n
// Class and object numbers are handed out in one sequence from 1, so the first class of an archive
// is number 1 and its references read 01 80.
#pragma once

#include "platform/core/CFile.h"
#include "platform/core/CObject.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The archive's content does not follow the format. Thrown while loading.
class CArchiveException : public std::exception {
public:
    enum Cause {
        endOfFile,    ///< the data ended before the archive was complete (cut short)
        unknownClass, ///< a class record names a class that is not registered or not the one expected
        badSchema,    ///< a class record carries another schema number than the class's
        badTag,       ///< a tag is neither a class record nor a reference to a class read before
        tooLarge,     ///< storing: a count does not fit the format's 32 bits
        trailingData, ///< bytes follow where the archive's content is complete
        badContent,   ///< loading: the content breaks a rule of its format; m_detail says which
    };

    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    /// A content error with its reason for the user ("line 12: ...").
    explicit CArchiveException(std::string detail) : m_cause(badContent), m_detail(std::move(detail)) {}
    const char* what() const noexcept override;

    Cause m_cause;
    std::string m_detail;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    /// The archive reads from or writes to file (not owned) through a buffer of bufferSize bytes.
    CArchive(CFile* file, Mode mode, std::size_t bufferSize = 64 * 1024);
    /// Does not flush: call Close() to complete a stored archive (a destructor cannot report).
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }

    // Raw bytes.
    void Write(const void* data, std::size_t count) {
        if (static_cast<std::size_t>(m_bufferEnd - m_cursor) >= count) {
            std::memcpy(m_cursor, data, count);
            m_cursor += count;
        } else {
            WriteSlow(data, count);
        }
    }
    /// Reads exactly count bytes or throws CArchiveException(endOfFile).
    void Read(void* buffer, std::size_t count) {
        if (static_cast<std::size_t>(m_bufferEnd - m_cursor) >= count) {
            std::memcpy(buffer, m_cursor, count);
            m_cursor += count;
        } else {
            ReadSlow(buffer, count);
        }
    }

    /// Reads up to count bytes, as many as the file has; returns how many (0 at its end). For
    /// formats that are read as a stream of text rather than by fixed sizes.
    std::size_t ReadSome(void* buffer, std::size_t count);

    // Little-endian values.
    CArchive& operator<<(std::uint16_t w) { return PutLittleEndian(w); }
    CArchive& operator<<(std::uint32_t dw) { return PutLittleEndian(dw); }
    CArchive& operator<<(double d) { return PutLittleEndian(std::bit_cast<std::uint64_t>(d)); }
    CArchive& operator>>(std::uint16_t& w) { return GetLittleEndian(w); }
    CArchive& operator>>(std::uint32_t& dw) { return GetLittleEndian(dw); }
    CArchive& operator>>(double& d) {
        std::uint64_t bits = 0;
        GetLittleEndian(bits);
        d = std::bit_cast<double>(bits);
        return *this;
    }

    /// A count: 16 bits when at most 65534, else FF FF and 32 bits. Throws tooLarge above 2^32 - 1.
    void WriteCount(std::size_t count);
    /// Reads a count in either form. The count is only a claim: callers read element by element.
    std::uint32_t ReadCount();

    /// Writes the object's tag (class record or class reference) and then its Serialize data.
    void WriteObject(const CObject* object);
    /// Reads a tag and an object of exactly the requested class (any registered class when
    /// requested is nullptr). Throws CArchiveException on a malformed tag or class record.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* requested);

    /// Loading: true when nothing follows what has been read (the buffer is used up and the file
    /// has no byte more). Reads ahead at most one buffer.
    bool IsAtEnd();

    /// Writes what is buffered to the file.
    void Flush();
    /// Completes the archive: a stored archive is flushed. The archive is unusable afterwards.
    void Close();

private:
    static constexpr std::uint16_t kNewClassTag = 0xFFFF;
    static constexpr std::uint16_t kClassTag = 0x8000;
    static constexpr std::uint16_t kBigObjectTag = 0x7FFF;
    static constexpr std::uint32_t kBigClassTag = 0x80000000u;
    static constexpr std::size_t kMaxClassNameLength = 64;

    template <typename T>
    CArchive& PutLittleEndian(T value) {
        if constexpr (std::endian::native == std::endian::big)
            value = ByteSwap(value);
        Write(&value, sizeof value);
        return *this;
    }
    template <typename T>
    CArchive& GetLittleEndian(T& value) {
        Read(&value, sizeof value);
        if constexpr (std::endian::native == std::endian::big)
            value = ByteSwap(value);
        return *this;
    }
    template <typename T>
    static T ByteSwap(T value) {
        T swapped = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
        return swapped;
    }

    void WriteSlow(const void* data, std::size_t count);
    void ReadSlow(void* buffer, std::size_t count);
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested);

    CFile* m_file;
    Mode m_mode;
    std::vector<std::uint8_t> m_buffer;
    std::uint8_t* m_cursor;    ///< next byte to read or write
    std::uint8_t* m_bufferEnd; ///< end of valid data (load) or of the buffer (store)

    // Class and object numbers: one sequence from 1, as classes and objects first appear.
    std::uint32_t m_mapCount = 1;
    struct ClassNumber {
        const CRuntimeClass* runtimeClass;
        std::uint32_t number;
    };
    std::vector<ClassNumber> m_classes; ///< classes seen in this archive, in order
};
