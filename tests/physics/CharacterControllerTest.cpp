// The character controller: moving with collisions and sliding, and being heard by triggers.
#include "engine/physics/CharacterController.h"

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// The shared start is a floor whose top is at y = 0 (centre -0.5, thickness 1) and a character at
// y = 1, recorded so that the triggers it meets show up in the log.
class Controller : public PhysicsFixture {
protected:
    Controller() {
        Box(Make("floor", {0, -0.5f, 0}), {20, 1, 20});
        character = &Make("character", {0, 1, 0});
        controller = &character->AddComponent<CharacterController>();
        Record(*character);
    }
    Vec3 At() const { return character->transform().Position(); }

    GameObject* character = nullptr;
    CharacterController* controller = nullptr;
};

// The move has no downward part, so the character keeps its height of 1 and reports no contact,
// although the floor begins right under its capsule.
TEST_F(Controller, WalksOverTheFloorFreely) {
    int flags = controller->Move({2, 0, 3});
    EXPECT_EQ(flags, kCollisionNone);
    EXPECT_NEAR(At().x, 2.0f, 1e-4f);
    EXPECT_NEAR(At().z, 3.0f, 1e-4f);
    EXPECT_NEAR(At().y, 1.0f, 1e-4f);
}

TEST_F(Controller, StopsAtAWallAndSlidesAlongIt) {
    Box(Make("wall", {0, 1, 3}), {10, 2, 1}); // its face at z = 2.5
    int flags = controller->Move({0, 0, 5});
    EXPECT_EQ(flags, kCollisionSides);
    EXPECT_NEAR(At().z, 2.0f, 0.05f); // the capsule's radius short of the face
    // The wall stops the z part of this move while the x part goes through whole, so the character
    // slides from z = 2 at x = 0 to z = 2 at x = 1.
    controller->Move({1, 0, 1});
    EXPECT_NEAR(At().x, 1.0f, 0.05f);
    EXPECT_NEAR(At().z, 2.0f, 0.05f);
    EXPECT_EQ(controller->LastCollisionFlags(), kCollisionSides);
}

TEST_F(Controller, LandsOnTheFloorAndPassesThroughTriggers) {
    GameObject& goal = Make("Win", {0, 1, 2});
    Box(goal).SetIsTrigger(true);
    Record(goal);
    controller->Move({0, -3, 0});
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(At().y, 1.0f, 0.05f);
    controller->Move({0, 0, 2});
    EXPECT_NEAR(At().z, 2.0f, 1e-3f);
    // The goal's enter calls are counted after a physics step, taken while the character stands at
    // the goal's centre.
    Step();
    EXPECT_EQ(Count("Win enter character"), 1);
    EXPECT_EQ(Count("character enter Win"), 1);
}

TEST_F(Controller, ADisabledControllerDoesNotMove) {
    // The capture still receives the warning while the console is switched off for the one call
    // that is expected to log it.
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    controller->SetEnabled(false);
    controller->Move({1, 0, 0});
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(At(), Vec3(0, 1, 0));
    EXPECT_TRUE(capture.Contains("CharacterController on 'character'", LogLevel::Warning));
}

} // namespace
} // namespace physicstest
