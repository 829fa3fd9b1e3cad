/*
 * Buffers the traffic with a CFile and stores objects together with the class needed to recreate
 * them. Between m_cursor and m_bufferEnd lies free space when storing and unread data when
 * loading. WriteObject and ReadObject advance m_mapCount at matching points, so a class number
 * written once finds the same class on loading. This holds only if objects are read in the order
 * they were written. Bytes still in the buffer reach the file through Flush or Close.
 */
#include "platform/core/CArchive.h"

#include <algorithm>
#include <string_view>

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
    case endOfFile:
        return "archive ends too early";
    case unknownClass:
        return "archive names an unknown class";
    case badSchema:
        return "archive holds another schema of a class";
    case badTag:
        return "archive holds an invalid object tag";
    case tooLarge:
        return "count too large for the archive format";
    case trailingData:
        return "archive is followed by further data";
    case badContent:
        // The text belongs to the exception, so the pointer is valid only as long as the exception
        // exists.
        return m_detail.c_str();
    }
    return "archive error";
}

// The buffer has at least 16 bytes. With none, a refill would ask for zero bytes and the empty
// result would look like the end of the file.
CArchive::CArchive(CFile* file, Mode mode, std::size_t bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max<std::size_t>(bufferSize, 16)) {
    m_cursor = m_buffer.data();
    // Loading starts with no valid data; storing with the whole buffer free.
    m_bufferEnd = mode == load ? m_cursor : m_cursor + m_buffer.size();
}

// Expects count to be at least the free room, otherwise the subtraction below would wrap. With a
// 16-byte buffer filled to 10, writing 30 bytes copies 6, flushes 16 and sends the other 24
// straight to the file; writing 10 bytes leaves 4 in the buffer.
void CArchive::WriteSlow(const void* data, std::size_t count) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::size_t room = static_cast<std::size_t>(m_bufferEnd - m_cursor);
    std::memcpy(m_cursor, in, room);
    m_cursor += room;
    in += room;
    count -= room;
    // Flushing before the direct write keeps the bytes in order, and it resets m_cursor for the
    // copy at the end.
    Flush();
    if (count >= m_buffer.size()) {
        m_file->Write(in, count); // large blocks go straight through
        return;
    }
    std::memcpy(m_cursor, in, count);
    m_cursor += count;
}

// Expects count to be at least the number of bytes held. With 3 held and a 16-byte buffer, a
// request for 20 takes 3, then 16, then 1 from a second refill, whose remaining bytes stay for the
// next read.
void CArchive::ReadSlow(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::size_t held = static_cast<std::size_t>(m_bufferEnd - m_cursor);
    std::memcpy(out, m_cursor, held);
    out += held;
    count -= held;
    m_cursor = m_bufferEnd;
    // A short read from the file only causes another round; only a read of 0 bytes ends in
    // endOfFile, with the output then partly filled.
    while (count > 0) {
        const std::size_t got = m_file->Read(m_buffer.data(), m_buffer.size());
        if (got == 0)
            throw CArchiveException(CArchiveException::endOfFile);
        m_cursor = m_buffer.data();
        m_bufferEnd = m_cursor + got;
        const std::size_t take = std::min(got, count);
        std::memcpy(out, m_cursor, take);
        m_cursor += take;
        out += take;
        count -= take;
    }
}

// An empty buffer is refilled to find out, and those bytes stay unread, so the test consumes
// nothing. It is for loading only, as it overwrites the buffer.
bool CArchive::IsAtEnd() {
    if (m_cursor != m_bufferEnd)
        return false;
    const std::size_t got = m_file->Read(m_buffer.data(), m_buffer.size());
    m_cursor = m_buffer.data();
    m_bufferEnd = m_cursor + got;
    return got == 0;
}

// Makes at most one refill and may return fewer bytes than asked, so callers loop until they get
// 0. Unlike ReadSlow, it does not throw at the end of the data.
std::size_t CArchive::ReadSome(void* buffer, std::size_t count) {
    if (count == 0)
        return 0;
    if (m_cursor == m_bufferEnd) {
        const std::size_t got = m_file->Read(m_buffer.data(), m_buffer.size());
        m_cursor = m_buffer.data();
        m_bufferEnd = m_cursor + got;
        if (got == 0)
            return 0;
    }
    const std::size_t take = std::min(count, static_cast<std::size_t>(m_bufferEnd - m_cursor));
    std::memcpy(buffer, m_cursor, take);
    m_cursor += take;
    return take;
}

void CArchive::Flush() {
    // When loading, the buffer holds data from the file, which must not be written back.
    if (IsStoring() && m_cursor != m_buffer.data()) {
        m_file->Write(m_buffer.data(), static_cast<std::size_t>(m_cursor - m_buffer.data()));
        m_cursor = m_buffer.data();
    }
}

void CArchive::Close() {
    Flush();
}

void CArchive::WriteCount(std::size_t count) {
    // 0xFFFF is reserved as the marker for a long count: 65534 takes two bytes, while 65535 takes
    // six, the marker and then 32 bits.
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
        return;
    }
    if (count > 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::tooLarge);
    *this << std::uint16_t{0xFFFF} << static_cast<std::uint32_t>(count);
}

std::uint32_t CArchive::ReadCount() {
    std::uint16_t shortCount = 0;
    *this >> shortCount;
    if (shortCount != 0xFFFF)
        return shortCount;
    std::uint32_t longCount = 0;
    *this >> longCount;
    return longCount;
}

void CArchive::WriteObject(const CObject* object) {
    // The object is dereferenced at once, so it must not be null.
    const CRuntimeClass* runtimeClass = object->GetRuntimeClass();
    const auto known = std::find_if(m_classes.begin(), m_classes.end(),
                                    [&](const ClassNumber& c) { return c.runtimeClass == runtimeClass; });
    if (known != m_classes.end()) {
        if (known->number < kBigObjectTag)
            *this << static_cast<std::uint16_t>(kClassTag | known->number);
        else
            *this << kBigObjectTag << (kBigClassTag | known->number);
    } else {
        const std::string_view name = runtimeClass->m_lpszClassName;
        *this << kNewClassTag << static_cast<std::uint16_t>(runtimeClass->m_schema)
              << static_cast<std::uint16_t>(name.size());
        Write(name.data(), name.size());
        // A new class uses up one number and its object the next. If m_mapCount stands at 1, the
        // class is 1 and the object 2; a second object of that class refers to 1 and becomes 3.
        m_classes.push_back({runtimeClass, m_mapCount++});
    }
    // Counted before Serialize, so objects nested inside get later numbers; ReadObject does the
    // same.
    ++m_mapCount; // the object's own number
    // Serialize both stores and loads, so it is not const; storing leaves the object unchanged.
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested) {
    std::uint16_t tag = 0;
    *this >> tag;

    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        // The length comes from the file and must fit the fixed array before Read fills it.
        if (nameLength > kMaxClassNameLength)
            throw CArchiveException(CArchiveException::unknownClass);
        char name[kMaxClassNameLength];
        Read(name, nameLength);
        const std::string_view className(name, nameLength);

        const CRuntimeClass* runtimeClass = nullptr;
        if (requested && className == requested->m_lpszClassName)
            runtimeClass = requested;
        else
            runtimeClass = CRuntimeClass::FromName(className);
        // A requested class must match exactly, so a derived class is refused as well. With no
        // request, any class that FromName finds is accepted.
        if (!runtimeClass || (requested && runtimeClass != requested))
            throw CArchiveException(CArchiveException::unknownClass);
        if (schema != runtimeClass->m_schema)
            throw CArchiveException(CArchiveException::badSchema);
        // A class is introduced once per archive; later objects refer to it by number.
        for (const ClassNumber& c : m_classes)
            if (c.runtimeClass == runtimeClass)
                throw CArchiveException(CArchiveException::badTag);
        // This must mirror the numbering in WriteObject, or later references would point to the
        // wrong class.
        m_classes.push_back({runtimeClass, m_mapCount++});
        return runtimeClass;
    }

    std::uint32_t number = 0;
    if (tag == kBigObjectTag) {
        std::uint32_t bigTag = 0;
        *this >> bigTag;
        if (!(bigTag & kBigClassTag))
            throw CArchiveException(CArchiveException::badTag);
        number = bigTag & ~kBigClassTag;
        if (number < kBigObjectTag) // small numbers always use the 16-bit reference
            throw CArchiveException(CArchiveException::badTag);
    } else if (tag & kClassTag) {
        number = tag & ~kClassTag;
    } else {
        // A null object or a reference to an object read before: never valid in a list that owns
        // its objects, since it would hold one object twice.
        throw CArchiveException(CArchiveException::badTag);
    }
    // Only classes are listed, so a number that belongs to an object matches nothing and ends in
    // badTag.
    for (const ClassNumber& c : m_classes) {
        if (c.number == number) {
            if (requested && c.runtimeClass != requested)
                throw CArchiveException(CArchiveException::unknownClass);
            return c.runtimeClass;
        }
    }
    throw CArchiveException(CArchiveException::badTag);
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* requested) {
    const CRuntimeClass* runtimeClass = ReadClass(requested);
    // The unique_ptr takes the object before Serialize runs, so it is freed if loading throws.
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    ++m_mapCount;
    object->Serialize(*this);
    return object;
}
