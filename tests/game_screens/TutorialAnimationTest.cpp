/*
 * Checks two tutorial animations: a hand that follows a figure of eight and a prompt that pulses
 * after a pause. Stepping the world in 60ths of a second drives both, and the tests read the
 * resulting position or ask whether a tween runs on the object. The path formula is also checked
 * directly at chosen angles, without stepping.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/InfinitySignFollower.h"
#include "game/screens/UIPump.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <gtest/gtest.h>

using TolvaneFramework::UI::Runtime::Tutorial::InfinitySignFollower;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TutorialAnimation : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("s"); }
    void Step(float seconds) {
        // The small margin keeps rounding in the running sum from adding a frame: 0.5 s is 30
        // steps, not 31.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
            world.Step(kFrame);
    }

    testrig::Rig rig{{.tweens = true}};
    engine::TweenManager& tweens = rig.Tweens();
    engine::World& world = rig.World();
};

TEST_F(TutorialAnimation, AtSpeedZeroTheHandRestsRadiusToTheRightOfItsStart) {
    engine::GameObject& hand = world.CreateGameObject("hand");
    hand.transform().SetLocalPosition({10.0f, 20.0f, 3.0f});
    auto& path = hand.AddComponent<InfinitySignFollower>();
    path.radius = 50.0f;
    // The angle stays at 0, where the path point is (radius, 0). So x = 10 + 50 + 1 = 61 and y =
    // 20 + 0 + 2 = 22, while z keeps its 3.
    path.speed = 0.0f;
    path.additionalPos = {1.0f, 2.0f, 0.0f};
    Step(1.0f);
    const engine::Vec3 p = hand.transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 61.0f);
    EXPECT_FLOAT_EQ(p.y, 22.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(TutorialAnimation, OnAnInterfaceObjectThePathMovesTheAnchoredPosition) {
    engine::GameObject& hand = world.CreateGameObject("hand");
    auto& rect = hand.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {100.0f, -40.0f};
    auto& path = hand.AddComponent<InfinitySignFollower>();
    // Speed keeps its default, and the hand is expected at the angle-0 point: x = 100 + 200 = 300,
    // y unchanged.
    path.radius = 200.0f;
    Step(0.5f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 300.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -40.0f);
    // The offset must go to the anchored position alone, not to the local position as well.
    EXPECT_FLOAT_EQ(hand.transform().LocalPosition().x, 0.0f);
}

TEST_F(TutorialAnimation, ThePathCrossesItsCentreAtAQuarterTurnAndReturnsAfterAFullOne) {
    const float kPi = 3.14159265f;
    // A quarter: x = k cos(pi/2) = 0 and y = k sin(pi) / 2 = 0, the crossing of the eight.
    const engine::Vec3 quarter = InfinitySignFollower::PathPoint(kPi / 2.0f, 1.0f, 50.0f);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-4f);
    EXPECT_NEAR(quarter.y, 0.0f, 1e-4f);
    // An eighth: k = 100 / 3, x = k cos(pi/4), y = k / 2.
    const engine::Vec3 eighth = InfinitySignFollower::PathPoint(kPi / 4.0f, 1.0f, 50.0f);
    EXPECT_NEAR(eighth.x, 100.0f / 3.0f * std::cos(kPi / 4.0f), 1e-3f);
    EXPECT_NEAR(eighth.y, 50.0f / 3.0f, 1e-3f);
    const engine::Vec3 full = InfinitySignFollower::PathPoint(2.0f * kPi, 1.0f, 50.0f);
    EXPECT_NEAR(full.x, 50.0f, 1e-3f);
    EXPECT_NEAR(full.y, 0.0f, 1e-3f);
}

TEST_F(TutorialAnimation, APumpWithoutLoopPulsesOnceAfterItsPause) {
    world.BeginBuild();
    engine::GameObject& prompt = world.CreateGameObject("prompt");
    auto& pump = prompt.AddComponent<UIPump>();
    // Set before EndBuild, so that the pump starts with these values.
    pump.isLoop = false;
    pump.waitForPumpSeconds = 0.5f;
    pump.pumpDuration = 0.2f;
    world.EndBuild({&prompt});
    // The checks fall at 0.4 s, inside the pause; at 0.6 s, just after the pulse begins at 0.5 s;
    // and at 1.1 s, when it is over. The last two seconds would reveal a second pulse.
    Step(0.4f);
    EXPECT_FALSE(engine::Tweens::IsTweening(prompt.transform()));
    Step(0.2f);
    EXPECT_TRUE(engine::Tweens::IsTweening(prompt.transform()));
    Step(0.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(prompt.transform()));
    EXPECT_FALSE(pump.pumpRoutine.IsRunning());
    Step(2.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(prompt.transform()));
}

TEST_F(TutorialAnimation, APumpOnABusyObjectSkipsThatPulseAndTriesAfterTheNextPause) {
    engine::GameObject& prompt = world.CreateGameObject("prompt");
    // Busy until 1.2 s: the pulse due at 1 s is skipped, the one at 2 s runs.
    engine::Tweens::ScaleTo(prompt.transform(), engine::Vec3(2.0f), 1.2f);
    auto& pump = prompt.AddComponent<UIPump>();
    pump.pumpDuration = 0.3f;
    // This lands after the busy tween and before the next pulse is due, so a skipped pulse that
    // was merely postponed would show here.
    Step(1.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(prompt.transform()));
    Step(0.6f);
    EXPECT_TRUE(engine::Tweens::IsTweening(prompt.transform()));
    // Stopped at 2.1 s, in the middle of a pulse.
    pump.StopPump();
    Step(0.5f);
    Step(1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(prompt.transform()));
}

} // namespace
