/*
 * Writes append to one vector, while reads advance through it from the front.
 */
#include "platform/core/CFile.h"

#include <algorithm>
#include <cstring>

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
    // The position never passes the size, so the subtraction cannot wrap; at 8 of 10 bytes, n is
    // at most 2.
    const std::size_t n = std::min(count, m_data.size() - m_readPosition);
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_readPosition, n);
    m_readPosition += n;
    return n;
}

void CMemFile::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + count);
}
