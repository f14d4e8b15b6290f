/*
 * Runs a WallHitDetector in a simulated physics world and checks when, and how often, it reports
 * the car's death. Drive pushes a car built in code along +z, Frames notes the frame numbers of
 * its contacts and of the detector's reports, and the tests compare the two lists. The contact
 * list also proves that a car which reported nothing did touch something. A deadly obstacle
 * differs from a harmless one in how Segment builds it, with a TailPart above the collider. The
 * last test takes its car from MakeCar instead, to see the ground and wall detectors share one
 * death.
 */
#include "game/crashes/WallHitDetector.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/crashes/GroundDetector.h"
#include "game/trails/TailPart.h"
#include "tests/game_crashes/CarBuilder.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

namespace {

// Layer indices, not masks: a mask field needs the shift, as in 1 << 8 = 256 for the ground.
constexpr int kGroundLayer = 8;
constexpr int kCarLayer = 9;
constexpr int kSegmentLayer = 10;
constexpr float kFrame = 0.02f; // one physics step per frame

// Drives the car along +z by MovePosition every physics step, as the car's movement does.
class Drive : public engine::Behaviour {
public:
    float speed = 0.0f;
    void FixedUpdate() override {
        // At speed 5 and a 0.02 s step this moves the car 0.1 units a step. With speed 0 it sets
        // the car to where it already is, so a standing car runs the same path.
        auto* body = GetComponent<engine::Rigidbody>();
        body->MovePosition(transform().Position() +
                           engine::Vec3(0, 0, speed * engine::Time::FixedDeltaTime()));
    }
};

// Frames of the car's collision call-backs and of its detector's reports.
class Frames : public engine::Behaviour {
public:
    // Frame numbers rather than counts, so a test can check the distance between a contact and its
    // report as well as how many there were.
    std::vector<std::int64_t> contacts, reports;
    void OnCollisionEnter(const engine::Collision&) override {
        contacts.push_back(engine::Time::FrameCount());
    }
    void OnDeath(IDeathSource*) { reports.push_back(engine::Time::FrameCount()); }
};

class WallHit : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("game"); }

    // A car as its template has it: a dynamic body that only code moves, its box, the detector.
    engine::GameObject& DrivingCar(const char* name, engine::Vec3 at, float speed = 0.0f) {
        engine::GameObject& car = world.CreateGameObject(name);
        car.SetLayer(kCarLayer);
        car.transform().SetPosition(at);
        auto& body = car.AddComponent<engine::Rigidbody>();
        // The fixture has no floor, so with gravity on the car would sink while it drives towards
        // a segment.
        body.SetUseGravity(false);
        body.SetConstraints(engine::kFreezeRotation);
        car.AddComponent<engine::BoxCollider>().SetSize({1.0f, 0.5f, 1.0f});
        car.AddComponent<Drive>().speed = speed;
        auto& detector = car.AddComponent<WallHitDetector>();
        auto& frames = car.AddComponent<Frames>();
        detector.OnDeath().Subscribe(&frames, &Frames::OnDeath);
        return car;
    }
    // A segment: TailPart on the root, the collider on its visual child; a body on the root if asked.
    engine::GameObject& Segment(engine::Vec3 at, bool bodyOnRoot = false) {
        engine::GameObject& root = world.CreateGameObject("segment");
        root.transform().SetPosition(at);
        root.AddComponent<TailPart>();
        if (bodyOnRoot) root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        // The collider sits on the child and TailPart on the parent, so looking at the hit
        // collider's own object alone finds no TailPart.
        engine::GameObject& visual = world.CreateGameObject("tailVisual", &root.transform());
        visual.SetLayer(kSegmentLayer);
        visual.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 0.5f});
        return root;
    }
    static Frames& FramesOf(engine::GameObject& car) { return *car.GetComponent<Frames>(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }

    // Must stay above physics and world: members are initialised in declaration order, and both
    // references are taken from the rig.
    testrig::Rig rig{{.physics = true}};
    engine::PhysicsWorld& physics = rig.Physics();
    engine::World& world = rig.World();
};

struct SegmentCase {
    const char* name;
    bool bodyOnRoot;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the struct's raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* out) {
    *out << c.name;
}

// WallHit is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SegmentHit : public WallHit, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentHit, DrivingIntoASegmentReportsOnceOneFrameAfterTheContact) {
    engine::GameObject& car = DrivingCar("car", {0, 0.25f, 0}, 5.0f);
    // The car's front starts at z = 0.5 and the segment's near face is at 3 - 0.25 = 2.75, so the
    // gap of 2.25 closes after about 23 steps of 0.1. The rest of the 60 steps gives a second
    // report time to show up.
    Segment({0, 0.5f, 3}, GetParam().bodyOnRoot);
    Step(60);
    const Frames& frames = FramesOf(car);
    ASSERT_EQ(frames.contacts.size(), 1u);
    EXPECT_EQ(frames.reports, std::vector<std::int64_t>{frames.contacts[0] + 1});
    EXPECT_TRUE(car.GetComponent<WallHitDetector>()->IsDeadAlready());
}

// The generator's result becomes part of the test name, so case names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Segments, SegmentHit,
                         ::testing::Values(SegmentCase{"ColliderOnTheVisualChild", false},
                                           SegmentCase{"BodyOnTheRoot", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallHit, TwoSegmentsTouchedInOneStepAreReportedOnce) {
    engine::GameObject& car = DrivingCar("car", {0, 0.25f, 0});
    // From 0.6 the segment's box reaches in to 0.35, while the car reaches out to 0.5. Both
    // segments therefore overlap the car by 0.15 from the start and touch it in the same step.
    Segment({0, 0.5f, 0.6f});
    Segment({0, 0.5f, -0.6f});
    Step(10);
    const Frames& frames = FramesOf(car);
    ASSERT_EQ(frames.contacts.size(), 2u);
    EXPECT_EQ(frames.contacts[0], frames.contacts[1]);
    EXPECT_EQ(frames.reports.size(), 1u);
}

TEST_F(WallHit, OtherCarsAndWallsThatAreNoSegmentAreHarmless) {
    engine::GameObject& car = DrivingCar("car", {0, 0.25f, 0}, 5.0f);
    engine::GameObject& other = DrivingCar("other", {0, 0.25f, 3});
    // The same box as a segment's, but without TailPart or the segment layer, so shape alone must
    // not count as a hit.
    engine::GameObject& wall = world.CreateGameObject("wall");
    wall.transform().SetPosition({0, 0.5f, 6});
    wall.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 0.5f});
    Step(120);
    // Without these two checks the empty report lists would also pass if nothing had touched.
    EXPECT_FALSE(FramesOf(car).contacts.empty());
    EXPECT_FALSE(FramesOf(other).contacts.empty());
    EXPECT_TRUE(FramesOf(car).reports.empty());
    EXPECT_TRUE(FramesOf(other).reports.empty());
}

TEST_F(WallHit, ADetectorMarkedDeadNeverReports) {
    engine::GameObject& car = DrivingCar("car", {0, 0.25f, 0}, 5.0f);
    car.GetComponent<WallHitDetector>()->SetDeath();
    Segment({0, 0.5f, 3});
    Step(60);
    // The hit itself still happens; it is the report that is held back.
    EXPECT_EQ(FramesOf(car).contacts.size(), 1u);
    EXPECT_TRUE(FramesOf(car).reports.empty());
}

// Keeps the ground flag of each death the trigger reports, next to a count of channel
// announcements, so a second death would show in either.
struct CarDeaths {
    std::vector<bool> grounds;
    int announced = 0;
    void OnDeath(bool isGround) { grounds.push_back(isGround); }
    void OnCharacterDead(CharacterDeathEventTrigger*) { ++announced; }
};

// The whole car: after its ground detector has killed it off the floor, a segment touches it and
// nothing more happens.
TEST_F(WallHit, ACarThatFellIsNotKilledAgainByASegment) {
    using namespace crashtest;
    crashtest::Car bot = MakeCar<WallHitDetector, GroundDetector>(world, "bot", Driver::Computer);
    bot.object->SetLayer(kCarLayer);
    auto& body = bot.object->AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(engine::kFreezeRotation);
    bot.object->AddComponent<engine::BoxCollider>().SetSize({1.0f, 0.5f, 1.0f});
    bot.object->AddComponent<Drive>().speed = 5.0f;
    bot.object->transform().SetPosition({0, 0.25f, 0});
    // Nothing this test sets up is put on layer 8, so the ground check has no floor to find.
    bot.object->GetComponent<GroundDetector>()->groundMask = 1 << kGroundLayer; // and no floor at all
    CarDeaths deaths;
    bot.trigger->OnDeath.Subscribe(&deaths, &CarDeaths::OnDeath);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(&deaths, &CarDeaths::OnCharacterDead);
    Segment({0, 0.5f, 3});

    Step();
    GameplayStateChangeEventChannel::InvokeStateChangeEvent(GameplayStates::InGame);
    Step(60);
    // A single true: the ground death came first, and the segment ahead added no false entry after
    // it.
    EXPECT_EQ(deaths.grounds, std::vector<bool>{true});
    EXPECT_EQ(deaths.announced, 1);
    // The wall detector counts as dead although no wall death was recorded, so the ground death
    // has marked it too.
    EXPECT_TRUE(bot.object->GetComponent<WallHitDetector>()->IsDeadAlready());
}

} // namespace
