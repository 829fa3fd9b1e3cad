// Standard input and output as stream buffers on file descriptors that keep the system's reason
// when a read or write fails: a full disk or /dev/full must be reported, never taken for success.
#pragma once

#include <ios>
#include <streambuf>
#include <string>
#include <vector>

namespace quantities {

/// Writes to a descriptor in large blocks. After the first failed write it keeps failing (and
/// drops further output), with the errno of that failure in Error().
class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd, std::size_t bufferSize = 1 << 16);
    ~FdOutBuf() override;
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool WriteOut(const char* data, std::size_t size);
    bool FlushBuffer();

    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

/// Reads from a descriptor in large blocks; a failed read (a folder given as input, an I/O
/// error) ends the input with the errno in Error().
class FdInBuf : public std::streambuf {
public:
    explicit FdInBuf(int fd, std::size_t bufferSize = 1 << 16);
    int Error() const { return m_error; }

protected:
    int_type underflow() override;

private:
    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

/// Whether reading or writing the stream failed (not merely reached the end of the input).
bool StreamFailed(const std::ios& stream);

/// The reason a stream failed, for a message: the system's text when the stream is one of ours,
/// otherwise a general one.
std::string StreamErrorText(const std::ios& stream);

} // namespace quantities
