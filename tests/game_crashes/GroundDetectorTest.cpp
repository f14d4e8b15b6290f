/*
 * Runs the ground detector on a real physics floor and records the game time of each death it
 * reports. Gameplay states are announced by hand: InGame starts the checks, and another state ends
 * them. A detector needs one step after its creation before it hears announcements, so most tests
 * step once first. Moving or creating it at x = 30 puts it past the floor's edge, with nothing
 * underneath.
 */
#include "game/crashes/GroundDetector.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

namespace {

// Layers are bit positions: the ground mask is 1 << 8, or 256, and layer 10 falls outside it.
constexpr int kGroundLayer = 8;
constexpr int kSegmentLayer = 10;
constexpr float kFrame = 0.02f;

// One entry for each report, so the size counts the deaths and the values show how soon they came.
struct Reports {
    std::vector<double> times;
    void OnDeath(IDeathSource*) { times.push_back(engine::Time::GameTimePrecise()); }
};

// A 20 x 20 floor whose top lies at y = 0, a detector at the origin, states announced by hand.
class Ground : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("game");
        // The block is 1 high and centred at y = -0.5, which puts its top at 0. It reaches from
        // -10 to 10 in x and z.
        floor = &Block("floor", {0, -0.5f, 0}, {20, 1, 20}, kGroundLayer);
    }

    engine::GameObject& Block(const char* name, engine::Vec3 at, engine::Vec3 size, int layer) {
        engine::GameObject& object = world.CreateGameObject(name);
        object.SetLayer(layer);
        object.transform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    GroundDetector& Detector(engine::Vec3 at = {0, 0, 0}, int mask = 1 << kGroundLayer) {
        engine::GameObject& car = world.CreateGameObject("car");
        car.transform().SetPosition(at);
        auto& detector = car.AddComponent<GroundDetector>();
        detector.groundMask = mask;
        // Subscribed before the first step, so even a report from the earliest check is recorded.
        detector.OnDeath().Subscribe(&reports, &Reports::OnDeath);
        return detector;
    }
    static void Announce(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(state);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame. Without it a quotient just under 50 for one second
    // would be cut to 49.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    testrig::Rig rig{{.physics = true}};
    engine::PhysicsWorld& physics = rig.Physics();
    engine::World& world = rig.World();
    engine::GameObject* floor = nullptr;
    Reports reports;
};

TEST_F(Ground, ReportsOnceAtTheFirstCheckAfterTheGroundIsGone) {
    GroundDetector& detector = Detector();
    Step(); // first frame: subscribes
    Announce(GameplayStates::InGame);
    Wait(1.0f);
    EXPECT_TRUE(reports.times.empty());
    EXPECT_TRUE(detector.IsActive);

    const double leftAt = engine::Time::GameTimePrecise();
    detector.transform().SetPosition({30, 0, 0});
    Wait(1.0f);
    ASSERT_EQ(reports.times.size(), 1u);
    // Checks come no more than 0.3 s apart, so a report is due within that time of leaving the
    // floor, plus one frame because checks run on frames.
    EXPECT_LE(reports.times[0] - leftAt, 0.3 + kFrame + 1e-6);
    EXPECT_FALSE(detector.IsActive);

    // Finished for good: a new InGame starts nothing.
    Announce(GameplayStates::InGame);
    // The detector still has no ground below it, so a restarted check would add a second report.
    Wait(1.0f);
    EXPECT_EQ(reports.times.size(), 1u);
}

TEST_F(Ground, ChecksAtOnceWhenPlayStarts) {
    Detector({30, 0, 0});
    Step();
    Announce(GameplayStates::InGame);
    const double startedAt = engine::Time::GameTimePrecise();
    // Two frames are far shorter than the 0.3 s allowed between checks, so a detector that waited
    // before its first check would fail here.
    Step(2);
    ASSERT_EQ(reports.times.size(), 1u);
    EXPECT_LE(reports.times[0] - startedAt, kFrame + 1e-6);
}

TEST_F(Ground, ADetectorCreatedAfterInGameNeverChecks) {
    // Announced before the detector exists: the channel does not repeat the current state to those
    // who subscribe later.
    Announce(GameplayStates::InGame);
    Detector({30, 0, 0});
    Wait(2.0f);
    EXPECT_TRUE(reports.times.empty());
}

TEST_F(Ground, LeavingInGameEndsTheChecks) {
    GroundDetector& detector = Detector();
    Step();
    Announce(GameplayStates::InGame);
    // Lets the checks run over solid ground first, so it is the change to Win that ends them.
    Step(3);
    Announce(GameplayStates::Win);
    detector.transform().SetPosition({30, 0, 0});
    Wait(1.0f);
    // Going back to InGame must not revive the checks either, though the detector now hangs over
    // nothing.
    Announce(GameplayStates::InGame);
    Wait(1.0f);
    EXPECT_TRUE(reports.times.empty());
}

TEST_F(Ground, BeingMarkedDeadDoesNotStopTheChecks) {
    GroundDetector& detector = Detector();
    Step();
    Announce(GameplayStates::InGame);
    // SetDeath only sets the mark that IsDeadAlready returns; the running checks carry on and
    // still report once.
    detector.SetDeath();
    EXPECT_TRUE(detector.IsDeadAlready());
    detector.transform().SetPosition({30, 0, 0});
    Wait(1.0f);
    EXPECT_EQ(reports.times.size(), 1u);
}

struct FloorCase {
    const char* name;
    float floorTop; // y of the floor's top face, the detector at y = 0
    int floorLayer;
    bool survives;
};
void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << c.name;
}

class GroundBelow : public Ground, public ::testing::WithParamInterface<FloorCase> {};

// Ground counts within one unit below the detector and on the ground mask only; a trail segment
// under the car is not ground.
TEST_P(GroundBelow, CountsOnlyGroundMaskLayersWithinOneUnitBelow) {
    const FloorCase& c = GetParam();
    floor->SetLayer(c.floorLayer);
    // The position is the block's centre, half a unit below its top: a top at -0.95 needs a centre
    // at -1.45.
    floor->transform().SetPosition({0, c.floorTop - 0.5f, 0});
    Detector();
    Step();
    Announce(GameplayStates::InGame);
    // The first check runs as soon as play starts, so two frames are enough to tell survival from
    // a fall.
    Step(2);
    EXPECT_EQ(reports.times.empty(), c.survives);
}

// The tops at -0.95 and -1.05 sit just either side of the one-unit limit. The last case keeps the
// floor at the wheels and changes only its layer, so only the mask can make it fail.
INSTANTIATE_TEST_SUITE_P(Floors, GroundBelow,
                         ::testing::Values(FloorCase{"AtTheWheels", 0.0f, kGroundLayer, true},
                                           FloorCase{"JustWithinOneUnitBelow", -0.95f, kGroundLayer, true},
                                           FloorCase{"BeyondOneUnitBelow", -1.05f, kGroundLayer, false},
                                           FloorCase{"OnTheSegmentLayer", 0.0f, kSegmentLayer, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
