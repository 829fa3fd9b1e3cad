// Byte streams under an archive: the file interface, an in-memory file, and the I/O exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

/// A read or write of the underlying file failed. m_osError is the system's error number (errno).
class CFileException : public std::exception {
public:
    explicit CFileException(int osError) : m_osError(osError) {}
    const char* what() const noexcept override { return "file read or write failed"; }

    int m_osError;
};

/// The byte end of an archive. Archives call it once per buffer, never per value.
class CFile {
public:
    virtual ~CFile() = default;
    /// Reads up to count bytes; returns how many were read, 0 only at the end of the file.
    /// Throws CFileException when the read fails.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    /// Writes all count bytes or throws CFileException.
    virtual void Write(const void* data, std::size_t count) = 0;
};

/// A file in memory: reads from a copy of the given bytes, or collects what is written.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::span<const std::uint8_t> bytes) : m_data(bytes.begin(), bytes.end()) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* data, std::size_t count) override;

    /// Everything written so far (or the bytes being read).
    const std::vector<std::uint8_t>& GetData() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_readPosition = 0;
};
