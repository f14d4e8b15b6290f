/*
 * Checks how a player's car turns the direction of the joystick into a steering demand in degrees.
 * A test sets the stick on the input system and steps the world once, then reads the demand from
 * the car's provider. Stick directions are fixed to the world, with right as +X and up as +Z, so
 * the same push gives different demands for different headings. The remaining tests cover a
 * joystick that is absent, inactive or destroyed.
 */
#include "game/common/PlayerInputProvider.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PlayerSteering : public ::testing::Test {
protected:
    PlayerSteering() { world.CreateScene("game"); }

    Joystick& MakeJoystick() { return world.CreateGameObject("joystick").AddComponent<Joystick>(); }
    PlayerInputProvider& Car(float yaw) {
        GameObject& car = world.CreateGameObject("car");
        car.transform().SetRotation(math::Euler(0, yaw, 0));
        return car.AddComponent<PlayerInputProvider>();
    }
    // Sets the stick and lets a frame read it.
    void Stick(float h, float v) {
        input.SetStick(h, v);
        world.Step(1.0f / 60);
    }

    // The rig must stay the first member, because the two references below are bound to parts of
    // it during construction.
    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
};

struct StickCase {
    const char* name;
    float yaw;
    Vec2 stick;
    // Degrees from the heading to the stick, positive to the right and negative to the left.
    float demand;
};

class StickDirections : public PlayerSteering, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirections, DemandIsTheSignedAngleFromTheHeadingToTheStick) {
    MakeJoystick();
    PlayerInputProvider& car = Car(GetParam().yaw);
    Stick(GetParam().stick.x, GetParam().stick.y);
    EXPECT_NEAR(car.InputValue(), GetParam().demand, 1e-3f);
}

// In the last case the car heads at 180 degrees and the stick points to 45, so the demand is 45 -
// 180 = -135.
INSTANTIATE_TEST_SUITE_P(
    PlayerSteering, StickDirections,
    ::testing::Values(StickCase{"AtRest", 0, {0, 0}, 0}, StickCase{"Right", 0, {1, 0}, 90},
                      StickCase{"Left", 0, {-1, 0}, -90}, StickCase{"Up", 0, {0, 1}, 0},
                      // Straight behind: the cross product is zero, so the sign is + and the car turns right.
                      StickCase{"Down", 0, {0, -1}, 180}, StickCase{"UpWhileFacingPlusX", 90, {0, 1}, -90},
                      // Only the direction counts: a light touch steers as hard as a full push.
                      StickCase{"LightTouchRight", 0, {0.05f, 0}, 90},
                      StickCase{"DiagonalWhileFacingMinusZ", 180, {1, 1}, -135}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSteering, WithoutAJoystickTheDemandStaysZero) {
    PlayerInputProvider& car = Car(0);
    Stick(1, 0);
    EXPECT_EQ(car.InputValue(), 0.0f);
}

TEST_F(PlayerSteering, JoystickInAnInactivePartOfTheInterfaceIsFoundAndRead) {
    GameObject& panel = world.CreateGameObject("panel");
    panel.SetActive(false);
    // The joystick's parent is switched off, so the provider's search has to include inactive
    // objects.
    world.CreateGameObject("joystick", &panel.transform()).AddComponent<Joystick>();
    PlayerInputProvider& car = Car(0);
    Stick(1, 0);
    EXPECT_NEAR(car.InputValue(), 90.0f, 1e-3f);
}

TEST_F(PlayerSteering, DemandKeepsItsValueOnceTheJoystickIsGone) {
    Joystick& joystick = MakeJoystick();
    PlayerInputProvider& car = Car(0);
    Stick(-1, 0);
    world.Destroy(joystick.gameObject());
    world.Step(1.0f / 60); // gone at the end of this frame
    // Right would give 90 and up would give 0, so a demand still at -90 shows that neither push
    // was read.
    Stick(1, 0);
    Stick(0, 1);
    EXPECT_NEAR(car.InputValue(), -90.0f, 1e-3f);
}

} // namespace
