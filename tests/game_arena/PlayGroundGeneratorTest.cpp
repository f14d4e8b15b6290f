/*
 * Checks what the arena generator publishes when it is activated: its bounds, a level start report
 * and, a quarter second after its first frame, an event carrying the arena's size. Bounds, event
 * and random positions are statics of the generator, so a test activates a generator first and
 * then asks the class. The random positions are drawn from a fixed seed and checked against the
 * quadrant opposite the starting point.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/PublishingSdk.h"
#include "game/arena/PlayGroundGenerator.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PlayGround : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        world.CreateScene("game");
    }
    // The console switch is global to the log, so it has to be turned on again for the tests that
    // follow.
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // The object is switched off while the fields are filled in, because activation is what uses
    // them: the bounds are read right after this returns, with no frame stepped.
    PlayGroundGenerator& Generator(int width, int depth, int cellSize) {
        auto& object = world.CreateGameObject("generator");
        object.SetActive(false);
        auto& generator = object.AddComponent<PlayGroundGenerator>();
        generator.width = width;
        generator.depth = depth;
        generator.cellSize = cellSize;
        object.SetActive(true);
        return generator;
    }

    World world;
};

TEST_F(PlayGround, BoundsAreCellsTimesCellSizeAndTheLevelStartIsReported) {
    std::vector<std::pair<std::string, std::int64_t>> calls;
    // A report without a level would be recorded as -1, which keeps it apart from the level 1
    // expected below.
    PublishingSdk::Current().SetCallObserver(
        [&](const std::string& call, std::optional<std::int64_t> level) { calls.emplace_back(call, level.value_or(-1)); });
    Generator(20, 15, 2);
    // 20 cells of size 2 give 40, and 15 give 30.
    EXPECT_EQ(PlayGroundGenerator::PlayGroundBounds.Get(), Vec2(40, 30));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::int64_t>>{{"level_started", 1}}));
}

TEST_F(PlayGround, ArenaIsAnnouncedOnceAQuarterSecondAfterTheFirstFrame) {
    struct Listener {
        std::vector<std::int64_t> frames;
        void On(Vec2) { frames.push_back(Time::FrameCount()); }
    } early, late;
    PlayGroundGenerator::OnPlayerGroundGenerated.Subscribe(&early, &Listener::On);
    Generator(10, 10, 2);
    // Fifteen steps end at frame 15, 14/60 s after the first frame and one frame short of the
    // announcement. A listener added now is still in time for it.
    for (int i = 0; i < 15; ++i) world.Step(1.0f / 60);
    // First frame at frame 1; 0.25 s later is frame 16.
    PlayGroundGenerator::OnPlayerGroundGenerated.Subscribe(&late, &Listener::On);
    // A further second of frames would reveal a second announcement.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(early.frames, (std::vector<std::int64_t>{16}));
    EXPECT_EQ(late.frames, (std::vector<std::int64_t>{16}));
    // The listeners are locals while the event is static, so they must be removed before they go
    // out of scope or the event would keep pointers to dead objects.
    PlayGroundGenerator::OnPlayerGroundGenerated.Unsubscribe(&early, &Listener::On);
    PlayGroundGenerator::OnPlayerGroundGenerated.Unsubscribe(&late, &Listener::On);
}

struct DestinationCase {
    Vec3 from;
    float minX, maxX, minZ, maxZ;
};

class Destinations : public PlayGround, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(Destinations, LieInTheOppositeQuadrantOnTheFloor) {
    Generator(20, 10, 2); // W = 40, D = 20
    const DestinationCase& c = GetParam();
    // A fixed seed makes the 200 draws the same on every run.
    Random::Default().Seed(7);
    for (int i = 0; i < 200; ++i) {
        // A fresh capture per draw shows that each call logs exactly one line.
        LogCapture log;
        Vec3 p = PlayGroundGenerator::RandomPosition(c.from);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].message.rfind("position:(", 0), 0u);
        EXPECT_GE(p.x, c.minX);
        EXPECT_LE(p.x, c.maxX);
        EXPECT_GE(p.z, c.minZ);
        EXPECT_LE(p.z, c.maxZ);
        // The height is always the floor's, even for the first case, whose starting point is at y
        // = 3.
        EXPECT_EQ(p.y, 0.0f);
    }
}

// For an arena of 40 by 20 the middle is (20, 10). The point (5, 3, 1) lies in the lower half on
// both axes, so its destinations have x from 20 to 38 and z from 10 to 18, ending 2 short of the
// edges.
INSTANTIATE_TEST_SUITE_P(PlayGround, Destinations,
                         ::testing::Values(DestinationCase{{5, 3, 1}, 20, 38, 10, 18},
                                           DestinationCase{{30, 0, 15}, 2, 20, 2, 10},
                                           DestinationCase{{20, 0, 10}, 2, 20, 2, 10})); // centre lines: upper half

} // namespace
