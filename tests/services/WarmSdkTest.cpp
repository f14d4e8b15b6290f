// Once warm, a level report takes no heap block: the referee reports in the match's outcome frame,
// which takes nothing from the heap. Blocks are counted by
// tests/support/HeapBlocks.cpp (operator new and the C heap), which stands for the whole ServicesTest
// program.
#include "engine/core/Log.h"
#include "engine/services/PublishingSdk.h"
#include "tests/services/TempDir.h"
#include "tests/support/HeapBlocks.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using testsupport::HeapBlocks;

namespace engine {
namespace {

TEST(WarmSdk, LevelReportsTakeNoHeapBlockAndAppendTheirLines) {
    test::TempDir dir;
    PublishingSdk sdk;
    sdk.SetDataDirectory(dir.Path().string());
    int observed = 0;
    sdk.SetCallObserver([&observed](const std::string&, std::optional<int64_t>) { ++observed; });
    int logged = Log::AddListener([](LogLevel, std::string_view) {});
    sdk.Initialize();
    sdk.LevelStarted(1); // warm: the events file and its folder exist now

    const std::uint64_t before = HeapBlocks();
    sdk.LevelCompleted(1);
    sdk.LevelStarted(2);
    sdk.LevelFailed(2);
    const std::uint64_t taken = HeapBlocks() - before;
    Log::RemoveListener(logged);

    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(observed, 5);
    std::ifstream in(dir.File("sdk-events.jsonl"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"call\":\"initialize\"}\n{\"call\":\"level_started\",\"level\":1}\n"
                    "{\"call\":\"level_completed\",\"level\":1}\n{\"call\":\"level_started\",\"level\":2}\n"
                    "{\"call\":\"level_failed\",\"level\":2}\n");
}

} // namespace
} // namespace engine
