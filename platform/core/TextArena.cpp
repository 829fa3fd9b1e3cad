/*
 * Packs texts end to end along one running byte position: its low 22 bits are the offset inside a
 * block, the bits above them the block's index, and a handle is that position. Add advances the
 * position; Get splits a handle the same way and decodes the length found there. Release only adds
 * to a garbage count, which WantsCompaction weighs against the capacity.
 */
#include "platform/core/TextArena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Length prefix: base-128 digits, low groups first, high bit set on all but the last.
std::size_t PrefixSize(std::size_t length) {
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// A length of 300 becomes 0xAC 0x02: its low seven bits (44) with the high bit set, then 2. Zero
// still takes one byte, as PrefixSize counts it.
char* WritePrefix(char* out, std::size_t length) {
    do {
        unsigned char byte = length & 0x7F;
        length >>= 7;
        if (length) {
            byte |= 0x80;
        }
        *out++ = static_cast<char>(byte);
    } while (length);
    return out;
}

} // namespace

std::uint32_t TextArena::Add(std::string_view text) {
    const std::size_t needed = PrefixSize(text.size()) + text.size();
    std::uint64_t position = m_used;
    std::size_t offset = position & (kBlockSize - 1);
    std::size_t blocks = 1;
    std::size_t skipped = 0;
    if (offset != 0 && offset + needed > kBlockSize) {
        // Never split a text across blocks: start the next one.
        skipped = kBlockSize - offset;
        position += skipped;
        offset = 0;
    }
    if (needed > kBlockSize) {
        blocks = (needed + kBlockSize - 1) / kBlockSize;
    }
    // A new block claims its whole range here, so one that would end at 2^32 is refused and no
    // handle can equal kNone.
    const std::uint64_t end = offset == 0 ? position + blocks * kBlockSize : position + needed;
    if (end >= kNone) {
        throw std::bad_alloc();
    }
    const std::size_t index = std::size_t(position >> kBlockBits);
    if (offset == 0) {
        // A new block (or an oversized one for a huge text, followed by empty entries).
        auto block = std::make_unique<char[]>(std::max(needed, kBlockSize));
        // With the room reserved first, the vector steps below cannot throw after a partial
        // change.
        m_blocks.reserve(index + blocks);
        m_blocks.resize(index);
        m_blocks.push_back(std::move(block));
        m_blocks.resize(index + blocks);
        m_capacity += std::max(needed, kBlockSize);
    }
    char* out = m_blocks[index].get() + offset;
    out = WritePrefix(out, text.size());
    std::memcpy(out, text.data(), text.size());
    // A text needing 5,000,000 bytes uses two block indexes, so the next one starts 8,388,608
    // further on.
    m_used = needed > kBlockSize ? position + blocks * kBlockSize : position + needed;
    m_garbage += skipped;
    return std::uint32_t(position);
}

std::string_view TextArena::Get(std::uint32_t handle) const {
    if (handle == kNone) {
        return {};
    }
    const char* in = m_blocks[handle >> kBlockBits].get() + (handle & (kBlockSize - 1));
    std::size_t length = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(*in++);
        length |= std::size_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return {in, length};
}

void TextArena::Release(std::uint32_t handle) {
    // The bytes stay in place, and releasing a handle twice would count them twice.
    if (handle != kNone) {
        const std::size_t length = Get(handle).size();
        m_garbage += PrefixSize(length) + length;
    }
}

void TextArena::Compact(std::span<std::uint32_t> handles) {
    // New handles first, so that running out of memory half way leaves everything as it was.
    TextArena fresh;
    // A handle listed twice gets two copies; one left out no longer refers to its text afterwards.
    std::vector<std::uint32_t> moved(handles.size(), kNone);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] != kNone) {
            moved[i] = fresh.Add(Get(handles[i]));
        }
    }
    std::copy(moved.begin(), moved.end(), handles.begin());
    *this = std::move(fresh);
}

bool TextArena::WantsCompaction() const {
    // With five ordinary blocks (20 MB), this turns true above 10 MB of garbage, skipped block
    // ends included.
    return m_capacity > 4 * kBlockSize && m_garbage > m_capacity / 2;
}

void TextArena::Clear() {
    *this = TextArena();
}
