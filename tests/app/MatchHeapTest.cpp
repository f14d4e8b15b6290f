// Whole matches played in this process from the scene files, as the host plays them: once
// every trail has reached its length, no frame takes a heap block, up to and including the frame that
// announces the outcome (the referee's level report, a win's stored level, the first-run hint's flag).
// Blocks are counted by tests/support/HeapBlocks.cpp (operator new and the C heap, SQLite's included),
// which stands for the whole AppTest program.
#include "engine/core/HeapPools.h"
#include "game/trails/TailSpawner.h"
#include "tests/app/InProcessMatch.h"
#include "tests/support/HeapBlocks.h"
#include "tests/support/TrailWatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

using Match = apptest::InProcessMatch;
constexpr int kFrameCap = Match::kFrameCap;

struct Tally {
    int steadyFrames = 0;
    int allocatingFrames = 0;
    std::vector<std::string> where; // "seed S frame F: N block(s)"
};

// Plays one match from the press to its outcome and tallies its steady frames. Steering off the
// floor: the player's car, on the slot by the z = 0 edge, turns to -z and falls, and the match is lost.
GameplayStates Play(const char* scene, std::uint64_t seed, bool steerOffTheFloor, Tally& tally) {
    Match match(scene, seed);
    if (!match.RunUntil(GameplayStates::Start)) return GameplayStates::Loading;
    match.Input().PointerPress(270, 700);
    if (!match.RunUntil(GameplayStates::InGame)) return GameplayStates::Loading;
    if (steerOffTheFloor) match.Input().SetStick(0, -1);
    testsupport::TrailWatch trails(match.Find<TailSpawner>());
    for (int frame = 0; frame < kFrameCap && !match.Ended(); ++frame) {
        const bool steady = trails.AllAtLength();
        const std::uint64_t before = testsupport::HeapBlocks();
        match.Step();
        const std::uint64_t taken = testsupport::HeapBlocks() - before;
        if (trails.Update() || !steady) continue;
        ++tally.steadyFrames;
        if (taken == 0) continue;
        ++tally.allocatingFrames;
        tally.where.push_back("seed " + std::to_string(seed) + " frame " + std::to_string(frame) + ": " +
                              std::to_string(taken) + " block(s)");
    }
    return match.Announced();
}

TEST(MatchHeap, NoSteadyFrameOfAWholeMatchTakesAHeapBlockTheOutcomeFramesIncluded) {
    if (!engine::detail::kCoreHeapPools) GTEST_SKIP() << "pools free to the heap in sanitised builds";
    struct Run {
        const char* scene;
        std::uint64_t seed;
        bool steerOffTheFloor;
        GameplayStates outcome; // a win also stores the level
    };
    Tally tally;
    for (const Run& run :
         {Run{"BotsArena", 1, false, GameplayStates::Win}, Run{"BotsArena", 2, false, GameplayStates::Win},
          Run{"Game", 3, true, GameplayStates::Lose}, Run{"BotsArena", 4, false, GameplayStates::Win}})
        EXPECT_EQ(Play(run.scene, run.seed, run.steerOffTheFloor, tally), run.outcome)
            << run.scene << " seed " << run.seed;
    EXPECT_GT(tally.steadyFrames, 1000);
    EXPECT_EQ(tally.allocatingFrames, 0) << ::testing::PrintToString(tally.where);
}

} // namespace
