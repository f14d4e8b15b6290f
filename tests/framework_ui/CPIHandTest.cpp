/*
 * Steps a hand through one frame with the pointer held or released, and checks its fill, the alpha
 * of its picture and its position. The hand's object is gone when the step returns, so a probe on
 * a separate object copies the values late in the frame and the tests read them there. The pointer
 * has to be set before that step, as the hand gets no second frame.
 */
#include "framework/ui/CPIHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using TolvaneFramework::UI::Runtime::CPIHand;

namespace {

// Reads the hand after its update of the frame, before its object goes at the frame's end.
struct HandProbe : engine::Behaviour {
    CPIHand* hand = nullptr;
    engine::Image* picture = nullptr;
    // Starts outside the range 0 to 1, so a probe that never ran can't pass for a hand at 0.
    float fill = -1.0f;
    float alpha = -1.0f;
    engine::Vec3 position{0.0f};
    void LateUpdate() override {
        fill = hand->fill;
        alpha = picture->color.a;
        position = hand->transform().Position();
    }
};

class CPIHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("s");
        engine::GameObject& object = world.CreateGameObject("hand");
        // The picture is made before the hand is added, and no field links them: the hand finds it
        // below its own object.
        picture = &world.CreateGameObject("picture", &object.transform()).AddComponent<engine::Image>();
        hand = &object.AddComponent<CPIHand>();
        probe = &world.CreateGameObject("probe").AddComponent<HandProbe>();
        probe->hand = hand;
        probe->picture = picture;
    }

    testrig::Rig rig{{.input = true}};
    engine::InputSystem& input = rig.Input();
    engine::World& world = rig.World();
    CPIHand* hand = nullptr;
    engine::Image* picture = nullptr;
    HandProbe* probe = nullptr;
};

TEST_F(CPIHandTest, HoldingForATenthOfASecondFillsHalfwayAndTheHandSitsOnThePointer) {
    input.PointerDown(120.0f, 340.0f);
    // The plain pointer dangles after the step, while the weak one can still be asked whether the
    // hand exists.
    engine::Weak<CPIHand> weak = hand;
    world.Step(0.1f);
    // The fill grows by 5 per second: 5 x 0.1 is 0.5.
    EXPECT_NEAR(probe->fill, 0.5f, 1e-5f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(probe->position.x, 120.0f);
    EXPECT_FLOAT_EQ(probe->position.y, 340.0f);
    // The hand lives for its first frame only.
    EXPECT_EQ(weak.Get(), nullptr);
}

TEST_F(CPIHandTest, TheFillStaysInsideZeroToOne) {
    input.PointerDown(0.0f, 0.0f);
    world.Step(0.3f); // 5 x 0.3 would be 1.5
    EXPECT_FLOAT_EQ(probe->fill, 1.0f);
    EXPECT_FLOAT_EQ(probe->alpha, 1.0f);
}

TEST_F(CPIHandTest, ReleasedTheFillDoesNotGoBelowZero) {
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(probe->fill, 0.0f);
    EXPECT_FLOAT_EQ(probe->alpha, 0.0f);
}

} // namespace
