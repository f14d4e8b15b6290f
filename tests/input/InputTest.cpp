/*
 * Feeds pointer, key and stick events to an InputSystem and reads the outcome back through the
 * static Input queries. Events wait in a queue until the world steps, so the tests follow one
 * pattern: queue, step a frame, compare. The screen size is the exception and takes effect at
 * once. Tests that need untouched state or a system that ends midway build a rig of their own.
 */
#include "engine/input/Input.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A world with an input system that is current, stepped one frame at a time.
class InputFrames : public ::testing::Test {
protected:
    void Frame() { world.Step(1.0f / 60.0f); }

    // Comparing the three flags as one value also catches a flag that is set when it should be
    // clear.
    struct Pointer {
        bool pressed, held, released;
        bool operator==(const Pointer& o) const {
            return pressed == o.pressed && held == o.held && released == o.released;
        }
    };
    static Pointer PointerNow() {
        return {Input::PointerPressedThisFrame(), Input::PointerHeld(), Input::PointerReleasedThisFrame()};
    }

    // The rig must stay the first member: the two references below are taken from it, and members
    // are initialised in the order they are declared.
    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
    LogCapture log;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(InputFrames, PressIsDownInItsFrameAndUpInTheNext) {
    // Both the one-call press and a down and up queued together behave alike.
    for (bool oneCall : {true, false}) {
        SCOPED_TRACE(oneCall ? "PointerPress" : "PointerDown + PointerUp");
        if (oneCall) {
            input.PointerPress(100, 200);
        } else {
            // Both events are queued before one step, yet they must not cancel out. The down gets
            // the first frame and the up is held over to the second, as with the one-call press.
            input.PointerDown(100, 200);
            input.PointerUp();
        }
        // Nothing changes before the next input step.
        EXPECT_EQ(PointerNow(), (Pointer{false, false, false}));
        Frame();
        EXPECT_EQ(PointerNow(), (Pointer{true, true, false}));
        EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
        Frame();
        EXPECT_EQ(PointerNow(), (Pointer{false, false, true}));
        Frame();
        EXPECT_EQ(PointerNow(), (Pointer{false, false, false}));
        // Letting go does not reset the position; it stays where the pointer was last seen.
        EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(InputFrames, HeldPointerIsPressedOnlyInItsFirstFrameAndFollowsMoves) {
    input.PointerDown(10, 10);
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{true, true, false}));
    input.PointerMove(20, 30);
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 30));
    // A frame without events keeps the pointer held, so held is a state and not an echo of the
    // last event.
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{false, true, false}));
    input.PointerUp();
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{false, false, true}));
}

TEST_F(InputFrames, UpThenDownInOneFrameGivesAReleaseFrameThenAPressFrameWithoutDelayingOtherDevices) {
    input.PointerDown(5, 5);
    Frame();
    // One frame cannot show both a release and a new press of the same pointer. The up takes this
    // frame, and the down and the move behind it wait for the next.
    input.PointerUp();
    input.PointerDown(50, 60);
    input.PointerMove(70, 80);
    input.SetStick(0.5f, 0.0f);
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{false, false, true}));
    // Still the old position: the waiting down at (50, 60) and move to (70, 80) must not leak into
    // the release frame.
    EXPECT_EQ(Input::PointerPosition(), Vec2(5, 5));
    EXPECT_EQ(Input::StickOverride(), Vec2(0.5f, 0.0f)); // not held back by the pointer
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(70, 80)); // the move kept its place after the down
    EXPECT_EQ(input.PendingCount(), 0u);
}

TEST_F(InputFrames, KeyPressIsSeenOnceAndHeldKeysStayDownCaseIgnored) {
    input.KeyPress("C");
    input.KeyDown("space");
    Frame();
    EXPECT_TRUE(Input::KeyPressedThisFrame("c"));
    EXPECT_TRUE(Input::KeyHeld("c"));
    EXPECT_TRUE(Input::KeyPressedThisFrame("space"));
    Frame();
    // The one-call press ends by itself: without a KeyUp, "c" is held for one frame and released
    // in the next, while "space" stays down until its KeyUp.
    EXPECT_FALSE(Input::KeyPressedThisFrame("c"));
    EXPECT_FALSE(Input::KeyHeld("c"));
    EXPECT_TRUE(Input::KeyReleasedThisFrame("c"));
    EXPECT_FALSE(Input::KeyPressedThisFrame("space"));
    EXPECT_TRUE(Input::KeyHeld("SPACE"));
    input.KeyUp("space");
    Frame();
    EXPECT_TRUE(Input::KeyReleasedThisFrame("space"));
    EXPECT_FALSE(Input::KeyHeld("space"));
}

TEST_F(InputFrames, KeyboardAxesFromArrowsAndWasd) {
    struct Case {
        std::vector<std::string> held;
        Vec2 axes;
    };
    // Right or d gives +1 across and left or a gives -1; up or w and down or s do the same for the
    // second axis. Opposite keys cancel to 0, even from different sets (w with down), and two keys
    // for one direction still give 1, not 2. The pair (1, 1) is not scaled to unit length.
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{"right"}, {1, 0}},
        {{"a"}, {-1, 0}},
        {{"up"}, {0, 1}},
        {{"s"}, {0, -1}},
        {{"w", "d"}, {1, 1}},
        {{"left", "down"}, {-1, -1}},
        {{"left", "right"}, {0, 0}},
        {{"w", "down"}, {0, 0}},
        {{"d", "right"}, {1, 0}},
        {{"c", "space"}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& key : c.held)
            name += key + " ";
        SCOPED_TRACE("held: " + name);
        for (const auto& key : c.held)
            input.KeyDown(key);
        Frame();
        EXPECT_EQ(Input::KeyboardAxes(), c.axes);
        // Keys left down would add to the next case's axes.
        for (const auto& key : c.held)
            input.KeyUp(key);
        Frame();
        EXPECT_EQ(Input::KeyboardAxes(), Vec2(0, 0));
    }
}

TEST_F(InputFrames, StickOverrideIsClampedAndReleasedByZero) {
    EXPECT_FALSE(Input::StickOverride().has_value());
    input.SetStick(-0.25f, 1.0f);
    Frame();
    EXPECT_EQ(Input::StickOverride(), Vec2(-0.25f, 1.0f));
    Frame();
    EXPECT_EQ(Input::StickOverride(), Vec2(-0.25f, 1.0f)); // stays until changed
    // A zero stick clears the override, so the optional becomes empty instead of holding (0, 0).
    input.SetStick(0.0f, 0.0f);
    Frame();
    EXPECT_FALSE(Input::StickOverride().has_value());
}

// Each kind of odd input: the state stays sane, and two occurrences give one warning.
TEST_F(InputFrames, OddInputIsClampedOrIgnoredWithOneWarningPerKind) {
    struct Case {
        const char* what;
        std::function<void(InputSystem&)> feed;
        std::function<void()> check;
        const char* warning;
    };
    // Finite values are clamped: (-1e9, 5000) becomes (0, 960) and a stick of (3, -2) becomes (1,
    // -1). NaN, infinity, unknown keys and releases without a press leave the state as it was.
    const std::vector<Case> cases = {
        {"NaN position", [](InputSystem& in) { in.PointerDown(kNaN, 3); },
         [] { EXPECT_FALSE(Input::PointerHeld()); }, "is not a screen position"},
        {"infinite move", [](InputSystem& in) { in.PointerMove(1, INFINITY); },
         [] { EXPECT_EQ(Input::PointerPosition(), Vec2(0, 0)); }, "is not a screen position"},
        {"far off screen", [](InputSystem& in) { in.PointerMove(-1e9f, 5000); },
         [] { EXPECT_EQ(Input::PointerPosition(), Vec2(0, 960)); }, "outside the 540 x 960 screen"},
        {"up without down", [](InputSystem& in) { in.PointerUp(); },
         [] { EXPECT_FALSE(Input::PointerReleasedThisFrame()); }, "pointer up without a pointer down"},
        {"unknown key", [](InputSystem& in) { in.KeyDown("hyperspace"); },
         [] { EXPECT_FALSE(Input::KeyHeld("hyperspace")); }, "unknown key 'hyperspace'"},
        {"key up without down", [](InputSystem& in) { in.KeyUp("w"); },
         [] { EXPECT_FALSE(Input::KeyReleasedThisFrame("w")); }, "key 'w' up without a key down"},
        {"stick out of range", [](InputSystem& in) { in.SetStick(3, -2); },
         [] { EXPECT_EQ(Input::StickOverride(), Vec2(1, -1)); }, "leave [-1, 1]"},
        {"stick NaN", [](InputSystem& in) { in.SetStick(kNaN, 0); },
         [] { EXPECT_FALSE(Input::StickOverride().has_value()); }, "are not numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own system. The stick clamped to (1, -1) in one case, for instance,
        // would still be set when the NaN case expects no override. The static queries must answer
        // from this newer rig although the fixture's own is still alive.
        testrig::Rig fresh{{.input = true}};
        log.Clear();
        // The check runs after both rounds, and the count below shows that the second one adds no
        // warning.
        for (int i = 0; i < 2; ++i) {
            c.feed(fresh.Input());
            fresh.Step(1.0f / 60.0f);
            c.check();
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(InputFrames, DownWhileHeldIsAMoveNotASecondPress) {
    input.PointerDown(1, 1);
    Frame();
    input.PointerDown(9, 9);
    Frame();
    EXPECT_EQ(PointerNow(), (Pointer{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(9, 9));
    EXPECT_TRUE(log.Contains("pointer down while already held", LogLevel::Warning));
}

TEST_F(InputFrames, ScreenSizeIsReadAndBoundsThePointer) {
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
    input.PointerMove(500, 900);
    Frame();
    // No step follows: the new size applies at once and pulls the pointer from (500, 900) back to
    // the new edge at (320, 480).
    input.SetScreenSize(320, 480);
    EXPECT_EQ(Input::ScreenWidth(), 320);
    EXPECT_EQ(Input::PointerPosition(), Vec2(320, 480));
}

TEST(InputCurrent, FallbackIsIdleAndADestroyedSystemStopsBeingCurrent) {
    // No rig exists yet here, which is why this test does not use the fixture.
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::ScreenWidth(), InputSystem::kDefaultScreenWidth);
    {
        testrig::Rig rig{{.input = true, .screenWidth = 100, .screenHeight = 50}};
        InputSystem& input = rig.Input();
        input.PointerDown(10, 10);
        rig.Step(0.1f);
        EXPECT_TRUE(Input::PointerHeld());
        EXPECT_EQ(&InputSystem::Current(), &input);
    }
    // The rig was destroyed with its pointer still down, so a held pointer here would mean that
    // state outlived its system.
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::ScreenHeight(), InputSystem::kDefaultScreenHeight);
}

} // namespace
