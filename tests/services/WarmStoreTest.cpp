// A win's stored level and the first-run hint's flag are written in a match's outcome frame, which
// takes nothing from the heap: once a key has been read, writing it takes no heap block, the
// program's first write transaction included (SQLite allocates from its own heap, reserved when it
// is set up). Blocks are counted by tests/support/HeapBlocks.cpp (operator new and the C heap, SQLite's
// included), which stands for the whole ServicesTest program.
#include "engine/core/HeapPools.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/SqliteHeap.h"
#include "tests/services/TempDir.h"
#include "tests/support/HeapBlocks.h"

#include <gtest/gtest.h>
#include <string>

using testsupport::HeapBlocks;

namespace engine {
namespace {

TEST(WarmStore, WritesOfKeysReadBeforeTakeNoHeapBlockAndReachTheFile) {
    if (!detail::kCoreHeapPools) GTEST_SKIP() << "SQLite allocates from malloc in sanitised builds";
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string level = "Level", played = "Hint/FirstMatchPlayed";
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(detail::GetSqliteHeapStats().pooling);
        // What a scene's load reads: the level for its display, the hint's flag (both absent).
        EXPECT_EQ(store.GetInt(level, 0), 0);
        EXPECT_EQ(store.GetInt(played, 0), 0);

        const std::uint64_t before = HeapBlocks();
        const auto systemBefore = detail::GetSqliteHeapStats().systemBlocks;
        store.AddInt(level, 1, 0);
        store.SetInt(played, 1);
        store.AddInt(level, 1, 0);
        const int read = store.GetInt(level, 0);
        const std::uint64_t taken = HeapBlocks() - before;

        EXPECT_EQ(taken, 0u);
        EXPECT_EQ(detail::GetSqliteHeapStats().systemBlocks, systemBefore);
        EXPECT_EQ(read, 2);
        EXPECT_TRUE(store.IsPersistent());
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt(level, -1), 2);
    EXPECT_EQ(reopened.GetInt(played, -1), 1);
}

} // namespace
} // namespace engine
