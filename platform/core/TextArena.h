// Storage for many short texts: each text is kept once, behind a 32-bit handle, in blocks of
// 4 MB (a length prefix, then the bytes). Replacing a text leaves its old bytes as garbage until
// Compact rewrites the live texts into fresh blocks. Growing never copies what is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TextArena {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu; ///< the handle of "no text"

    /// Stores `text` (not empty) and returns its handle. Throws std::bad_alloc when the 4 GB
    /// of handles are used up or memory runs out; the arena is then unchanged.
    std::uint32_t Add(std::string_view text);
    /// The text of a handle (empty for kNone). Valid until the next Add or Compact.
    std::string_view Get(std::uint32_t handle) const;
    /// Marks the text of a handle as no longer used.
    void Release(std::uint32_t handle);
    /// Rewrites the live texts, given every handle in use (updated in place), into new blocks.
    void Compact(std::span<std::uint32_t> handles);
    /// Whether garbage makes up more than half of a sizeable arena.
    bool WantsCompaction() const;
    void Clear();

    std::size_t CapacityBytes() const { return m_capacity; }
    std::size_t GarbageBytes() const { return m_garbage; }

private:
    static constexpr int kBlockBits = 22;
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits;

    std::vector<std::unique_ptr<char[]>> m_blocks; ///< null entries follow an oversized block
    std::uint64_t m_used = 0;                      ///< next free position
    std::size_t m_capacity = 0;
    std::size_t m_garbage = 0;
};
