// The demo character's walk by pointer drag, and the scheduler that starts and stops it.
#include "DemoFixture.h"

namespace demotest {
namespace {

class Walk : public DemoFixture {};

struct DragCase {
    const char* name;
    engine::Vec2 step;   // pointer pixels per frame
    engine::Vec3 toward; // world direction expected
};

TEST_F(Walk, TheDragDirectionOnScreenIsTheWalkingDirectionInTheWorld) {
    const DragCase cases[] = {
        {"up", {0, 5}, {0, 0, 1}},
        {"right", {5, 0}, {1, 0, 0}},
        {"down", {0, -5}, {0, 0, -1}},
        {"left", {-5, 0}, {-1, 0, 0}},
    };
    movement->Activate();
    for (const DragCase& c : cases) {
        const engine::Vec3 from = At();
        Drag({270, 480}, c.step, 30);
        input.PointerUp();
        Step();
        const engine::Vec3 moved = At() - from;
        EXPECT_GT(glm::dot(moved, c.toward), 1.0f) << c.name;
        EXPECT_NEAR(glm::length(moved - c.toward * glm::dot(moved, c.toward)), 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << c.name; // no vertical part, no gravity
        EXPECT_GT(glm::dot(Facing(), c.toward), 0.999f) << c.name;
    }
}

TEST_F(Walk, TheSpeedDependsOnTheDragsDirectionOnlyAndApproachesMaxSpeed) {
    movement->Activate();
    const engine::Vec3 start = At();
    Drag({270, 100}, {0, 1}, 60);
    const float slow = At().z - start.z;
    input.PointerUp();
    Step();
    movement->Activate(); // both vectors start over
    const engine::Vec3 middle = At();
    Drag({270, 100}, {0, 12}, 60);
    const float fast = At().z - middle.z;
    EXPECT_NEAR(slow, fast, 1e-3f);
    // Eased in by 15 x frame time a frame; after a second it is at full speed.
    const engine::Vec3 before = At();
    input.PointerMove(270, 900);
    Step();
    EXPECT_NEAR(At().z - before.z, kMaxSpeed * kFrame, 1e-3f);
}

TEST_F(Walk, HoldingThePointerStillSlowsToAStopAndKeepsTheFacing) {
    movement->Activate();
    Drag({270, 480}, {4, 0}, 30);
    const engine::Quat facing = character->transform().Rotation();
    std::vector<float> steps;
    for (int i = 0; i < 80; ++i) {
        const float x = At().x;
        Step();
        steps.push_back(At().x - x);
    }
    const float decay = 1.0f - 15.0f * kFrame;
    EXPECT_NEAR(steps[1], steps[0] * decay, 1e-5f);
    EXPECT_NEAR(steps[2], steps[1] * decay, 1e-5f);
    EXPECT_LT(steps.back(), 1e-6f);
    EXPECT_LT(engine::math::Angle(character->transform().Rotation(), facing), 1e-3f);
}

TEST_F(Walk, APressWhileInactiveDoesNothingAndActivateMeasuresFromThePointerThen) {
    input.PointerDown(100, 100);
    Step();
    input.PointerMove(300, 100);
    Step(5);
    EXPECT_EQ(At(), engine::Vec3(0, 1, 0));
    // Held at (300, 100) when activated; the next frame's move is straight up from there.
    movement->Activate();
    EXPECT_TRUE(movement->IsActive());
    input.PointerMove(300, 160);
    Step();
    EXPECT_GT(At().z, 0.0f);
    EXPECT_NEAR(At().x, 0.0f, 1e-6f);
}

TEST_F(Walk, WithTheControllerDisabledTheCharacterTurnsButStays) {
    controller->SetEnabled(false);
    movement->Activate();
    Drag({270, 480}, {5, 0}, 20);
    EXPECT_EQ(At(), engine::Vec3(0, 1, 0));
    EXPECT_GT(glm::dot(Facing(), engine::Vec3(1, 0, 0)), 0.999f);
}

TEST_F(Walk, InGameStartsTheWalkOnceAndWinOrLoseStopsIt) {
    std::vector<bool> reported;
    struct Listener {
        std::vector<bool>* reported;
        void OnChange(TolvaneFramework::Core::Core::IActivatiableBase* action) {
            reported->push_back(action != nullptr);
        }
    } listener{&reported};
    scheduler->OnCurrentActionChange.Subscribe(&listener, &Listener::OnChange);
    EXPECT_FALSE(movement->IsActive());
    Announce(GameplayStates::Start);
    EXPECT_FALSE(movement->IsActive());
    Announce(GameplayStates::InGame);
    EXPECT_TRUE(movement->IsActive());
    Drag({270, 480}, {0, 5}, 10);
    // A second InGame is refused (not rapidly activable): no restart, the walk goes on.
    const engine::Vec3 before = At();
    Announce(GameplayStates::InGame);
    input.PointerMove(270, 700);
    Step();
    EXPECT_GT(At().z - before.z, 0.5f * kMaxSpeed * kFrame); // kept its speed: not reset by Activate
    EXPECT_EQ(reported, std::vector<bool>{true});
    for (GameplayStates end : {GameplayStates::Win, GameplayStates::Lose}) {
        Announce(GameplayStates::InGame);
        Announce(end);
        EXPECT_FALSE(movement->IsActive());
    }
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true, false}));
    input.PointerUp();
    Step();
    const engine::Vec3 stopped = At();
    Drag({270, 480}, {0, 5}, 10);
    EXPECT_EQ(At(), stopped);
}

} // namespace
} // namespace demotest
