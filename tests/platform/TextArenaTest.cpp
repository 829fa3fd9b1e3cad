// The text arena behind the grid's cells: handles stay valid across growth, compaction keeps
// every live text, and texts larger than a block are stored whole.
#include "platform/core/TextArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(TextArenaTest, TextsComeBackByHandle) {
    TextArena arena;
    EXPECT_TRUE(arena.Get(TextArena::kNone).empty());
    const std::uint32_t a = arena.Add("20");
    const std::uint32_t b = arena.Add("kJ/(kg dry air\xC2\xB7K)");
    const std::string long_text(300, 'x'); // a two-byte length prefix
    const std::uint32_t c = arena.Add(long_text);
    EXPECT_EQ(arena.Get(a), "20");
    EXPECT_EQ(arena.Get(b), "kJ/(kg dry air\xC2\xB7K)");
    EXPECT_EQ(arena.Get(c), long_text);
}

TEST(TextArenaTest, ManyTextsAcrossBlocksAndCompaction) {
    TextArena arena;
    std::vector<std::uint32_t> handles;
    std::vector<std::string> texts;
    // About 20 MB of texts: several blocks, none split between two.
    for (int i = 0; i < 1'000'000; ++i) {
        texts.push_back("value " + std::to_string(std::int64_t(i) * 7919));
        handles.push_back(arena.Add(texts.back()));
    }
    for (int i = 0; i < 1'000'000; i += 99'991) {
        EXPECT_EQ(arena.Get(handles[std::size_t(i)]), texts[std::size_t(i)]);
    }
    // Replace most texts: the old ones become garbage and compaction reclaims them.
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (i % 10 != 0) {
            arena.Release(handles[i]);
            handles[i] = TextArena::kNone;
            texts[i].clear();
        }
    }
    EXPECT_TRUE(arena.WantsCompaction());
    const std::size_t before = arena.CapacityBytes();
    arena.Compact(handles);
    EXPECT_LT(arena.CapacityBytes(), before / 4);
    EXPECT_EQ(arena.GarbageBytes(), 0u);
    for (std::size_t i = 0; i < handles.size(); i += 10) {
        ASSERT_EQ(arena.Get(handles[i]), texts[i]);
    }
    EXPECT_EQ(handles[1], TextArena::kNone);
}

TEST(TextArenaTest, TextLargerThanABlock) {
    TextArena arena;
    const std::uint32_t before = arena.Add("before");
    const std::string huge(9 * 1024 * 1024, 'h');
    const std::uint32_t big = arena.Add(huge);
    const std::uint32_t after = arena.Add("after");
    EXPECT_EQ(arena.Get(before), "before");
    EXPECT_EQ(arena.Get(big), huge);
    EXPECT_EQ(arena.Get(after), "after");
    arena.Clear();
    EXPECT_EQ(arena.CapacityBytes(), 0u);
}
