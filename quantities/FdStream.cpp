/*
 * Moves bytes between standard streams and file descriptors with plain read and write calls.
 * Output gathers in the put area until it fills, is synced or the buffer is destroyed; input is
 * refilled a block at a time once used up. The first errno is stored and never cleared, so it
 * blocks later transfers, and the free functions at the end find it through rdbuf().
 */
#include "quantities/FdStream.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace quantities {

FdOutBuf::FdOutBuf(int fd, std::size_t bufferSize) : m_fd(fd), m_buffer(bufferSize) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

// A failure in this last flush reaches no caller, so flush and check Error() beforehand.
FdOutBuf::~FdOutBuf() {
    FlushBuffer();
}

bool FdOutBuf::WriteOut(const char* data, std::size_t size) {
    if (m_error != 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        if (n == 0) {
            // A return of 0 sets no errno; storing one ends the loop with a reason.
            m_error = ENOSPC;
            return false;
        }
        // A write may take only part: 100 of 300 bytes leaves 200 for the next pass.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdOutBuf::FlushBuffer() {
    // Count before setp, which moves pptr back to the start.
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return pending == 0 ? m_error == 0 : WriteOut(m_buffer.data(), pending);
}

FdOutBuf::int_type FdOutBuf::overflow(int_type c) {
    if (!FlushBuffer())
        return traits_type::eof();
    // An eof argument asks only for a flush, and not_eof reports its success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdOutBuf::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    // With 10 bytes free, 10 are copied; 11 flush the older bytes first, which keeps the order.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // Large texts (a chunk of batch rows) go out directly, without another copy.
    if (!FlushBuffer() || !WriteOut(s, size))
        return 0;
    return n;
}

int FdOutBuf::sync() {
    return FlushBuffer() ? 0 : -1;
}

FdInBuf::FdInBuf(int fd, std::size_t bufferSize) : m_fd(fd), m_buffer(bufferSize) {
    // An empty get area makes the first read call underflow.
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

FdInBuf::int_type FdInBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (m_error != 0)
        return traits_type::eof();
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return traits_type::eof();
        }
        if (n == 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

bool StreamFailed(const std::ios& stream) {
    if (const auto* out = dynamic_cast<const FdOutBuf*>(stream.rdbuf()); out && out->Error() != 0)
        return true;
    if (const auto* in = dynamic_cast<const FdInBuf*>(stream.rdbuf()); in && in->Error() != 0)
        return true;
    return stream.bad();
}

std::string StreamErrorText(const std::ios& stream) {
    int error = 0;
    if (const auto* out = dynamic_cast<const FdOutBuf*>(stream.rdbuf()))
        error = out->Error();
    else if (const auto* in = dynamic_cast<const FdInBuf*>(stream.rdbuf()))
        error = in->Error();
    return error != 0 ? std::strerror(error) : "Input/output error";
}

} // namespace quantities
