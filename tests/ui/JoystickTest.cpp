/*
 * Checks how a joystick turns pointer drags, held keys and a stick override into a pair of axes,
 * and how a view places its picture. The shared fixture builds a canvas and a joystick in a fresh
 * world. Tests change the input state, advance the world with Frame and then read the axes, so a
 * press and a later move are seen in separate frames. The expected order of precedence is a
 * non-zero override first, then a drag, then keys. The picture tests reuse the same joystick and
 * add a second, scaled canvas with a base and a knob.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A joystick whose area is the lower-left quarter of a 540 x 960 screen.
class JoystickAxes : public ::testing::Test {
protected:
    // On a 540 x 960 screen the half anchors give an area of 270 x 480 pixels. With a handle range
    // of 100, a drag of 100 pixels is full deflection.
    JoystickAxes() {
        world.CreateScene("ui");
        auto& canvas = world.CreateGameObject("canvas").AddComponent<RectTransform>();
        canvas.anchorMin = {0, 0};
        canvas.anchorMax = {1, 1};
        canvas.sizeDelta = {0, 0};
        GameObject& object = world.CreateGameObject("joystick", &canvas.transform());
        auto& area = object.AddComponent<RectTransform>();
        area.anchorMin = {0, 0};
        area.anchorMax = {0.5f, 0.5f};
        area.sizeDelta = {0, 0};
        joystick = &object.AddComponent<Joystick>();
        joystick->handleRange = 100;
    }

    void Frame() { world.Step(1.0f / 60.0f); }
    Vec2 Axes() const { return {joystick->Horizontal(), joystick->Vertical()}; }

    // The rig must stay declared before the two references, because members are initialised in
    // declaration order and both are taken from it.
    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
    Joystick* joystick = nullptr;
};

// Compares with a tolerance, since values such as 0.6 have no exact float form.
void ExpectAxes(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(JoystickAxes, RestIsZero) {
    Frame();
    ExpectAxes(Axes(), {0, 0});
    EXPECT_FALSE(joystick->IsDragging());
}

TEST_F(JoystickAxes, DragFromWhereThePressLandedGivesTheAxes) {
    input.PointerDown(100, 200);
    Frame();
    // The centre is where the press landed, so the stick starts at rest.
    EXPECT_TRUE(joystick->IsDragging());
    ExpectAxes(Axes(), {0, 0});
    input.PointerMove(150, 175);
    Frame();
    // The move is (50, -25) pixels from the press, and dividing by the range of 100 gives these
    // axes.
    ExpectAxes(Axes(), {0.5f, -0.25f});
    // Beyond the handle range the stick is held at full deflection in the same direction.
    input.PointerMove(400, 600);
    Frame();
    // The offset (300, 400) has length 500, so its unit direction is (0.6, 0.8).
    ExpectAxes(Axes(), {0.6f, 0.8f});
    input.PointerUp();
    Frame();
    EXPECT_FALSE(joystick->IsDragging());
    ExpectAxes(Axes(), {0, 0});
}

TEST_F(JoystickAxes, PressOutsideTheAreaDoesNotMoveTheStick) {
    input.PointerDown(300, 200); // right of the lower-left quarter
    Frame();
    // This point lies inside the area, but where the press began decides, so sliding in starts no
    // drag.
    input.PointerMove(200, 200);
    Frame();
    EXPECT_FALSE(joystick->IsDragging());
    ExpectAxes(Axes(), {0, 0});
}

TEST_F(JoystickAxes, KeysFeedTheAxesUntilADragTakesOver) {
    input.KeyDown("right");
    input.KeyDown("w");
    Frame();
    // Two held keys give full value on both axes; the diagonal is not shortened to length one.
    ExpectAxes(Axes(), {1, 1});
    input.PointerDown(100, 200);
    Frame();
    input.PointerMove(100, 150);
    Frame();
    // The right key is still down, yet x is 0: a drag replaces the keys on both axes and is not
    // added to them.
    ExpectAxes(Axes(), {0, -0.5f});
    input.PointerUp();
    Frame();
    ExpectAxes(Axes(), {1, 1});
}

TEST_F(JoystickAxes, StickOverrideBeatsDragAndKeysAndRestsAtZero) {
    input.KeyDown("left");
    input.PointerDown(100, 200);
    Frame();
    input.PointerMove(200, 200);
    input.SetStick(0.25f, -1.0f);
    Frame();
    ExpectAxes(Axes(), {0.25f, -1.0f});
    // A zero stick counts as no override, so control falls back to the drag still in progress, not
    // to the held left key.
    input.SetStick(0, 0);
    Frame();
    ExpectAxes(Axes(), {1, 0}); // the drag again
}

TEST_F(JoystickAxes, WithoutAnAreaTheWholeScreenTakesPresses) {
    // The fixture's own joystick is switched off, leaving the bare one as the active stick. It has
    // no RectTransform, and its press lies far outside the lower-left quarter.
    joystick->gameObject().SetActive(false);
    Joystick& bare = world.CreateGameObject("bare").AddComponent<Joystick>();
    bare.handleRange = 50;
    input.PointerDown(500, 900);
    Frame();
    input.PointerMove(475, 900);
    Frame();
    ExpectAxes({bare.Horizontal(), bare.Vertical()}, {-0.5f, 0});
}

TEST_F(JoystickAxes, ReadersUpdatedBeforeTheJoystickSeeThisFramesDrag) {
    // A reader that runs its Update before the joystick's in every frame.
    struct Reader : Behaviour {
        Joystick* joystick = nullptr;
        Vec2 seen{0.0f};
        void Update() override { seen = joystick->Direction(); }
    };
    // Keeping the joystick off while the reader runs its first frame puts the reader ahead of it
    // in update order.
    joystick->gameObject().SetActive(false);
    auto& reader = world.CreateGameObject("reader").AddComponent<Reader>();
    reader.joystick = joystick;
    Frame();
    joystick->gameObject().SetActive(true);
    input.PointerDown(100, 200);
    Frame();
    input.PointerMove(100, 300);
    Frame();
    // A value left from the previous frame would be zero here, since the drag had not yet moved.
    ExpectAxes(reader.seen, {0, 1});
}

TEST_F(JoystickAxes, HiddenJoystickTakesNoPressButStillHearsKeys) {
    joystick->gameObject().SetActive(false);
    input.PointerDown(100, 200);
    input.KeyDown("s");
    Frame();
    input.PointerMove(200, 200);
    Frame();
    EXPECT_FALSE(joystick->IsDragging());
    // The ignored drag would have given (1, 0); the s key alone gives -1 on the vertical axis.
    ExpectAxes(Axes(), {0, -1});
}

TEST_F(JoystickAxes, HidingTheJoystickEndsTheDrag) {
    input.PointerDown(100, 200);
    Frame();
    input.PointerMove(200, 200);
    Frame();
    ExpectAxes(Axes(), {1, 0});
    joystick->gameObject().SetActive(false);
    // Read with no Frame in between: the axes must drop to zero as soon as the object is switched
    // off.
    ExpectAxes(Axes(), {0, 0});
    joystick->gameObject().SetActive(true);
    Frame();
    // The press began before it came back, so it is not a drag of this stick.
    ExpectAxes(Axes(), {0, 0});
}

} // namespace

namespace {

// The floating stick's picture on a canvas drawn at half scale.
class JoystickPicture : public JoystickAxes {
protected:
    JoystickPicture() {
        auto& canvas = world.CreateGameObject("screens").AddComponent<RectTransform>();
        canvas.anchorMin = {0, 0};
        canvas.anchorMax = {1, 1};
        canvas.sizeDelta = {0, 0};
        canvas.SetScaleFactor(0.5f);
        base = &Piece(canvas, "base");
        knob = &Piece(canvas, "knob");
        // The view sits on the canvas object, not on a piece, so it stays active while the base
        // and knob are hidden.
        auto& view = canvas.gameObject().AddComponent<JoystickView>();
        view.joystick = joystick;
        view.base = base;
        view.knob = knob;
    }
    RectTransform& Piece(RectTransform& canvas, const char* name) {
        auto& rect = world.CreateGameObject(name, &canvas.transform()).AddComponent<RectTransform>();
        // Anchoring both corners at the canvas's lower left makes anchoredPosition count from the
        // screen's origin.
        rect.anchorMin = rect.anchorMax = {0, 0};
        return rect;
    }
    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickPicture, HiddenAtRestShownWhereTheThumbLandedWithTheKnobAtTheDeflection) {
    Frame();
    EXPECT_FALSE(base->gameObject().ActiveSelf());
    EXPECT_FALSE(knob->gameObject().ActiveSelf());
    input.PointerDown(100, 200);
    Frame();
    input.PointerMove(150, 200);
    Frame();
    ASSERT_TRUE(base->gameObject().ActiveSelf());
    ASSERT_TRUE(knob->gameObject().ActiveSelf());
    // Pixels over the canvas's scale of 0.5.
    EXPECT_FLOAT_EQ(base->anchoredPosition.x, 200.0f);
    EXPECT_FLOAT_EQ(base->anchoredPosition.y, 400.0f);
    // The knob is 50 pixels right of the press, so 150 / 0.5 = 300 canvas units.
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 300.0f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 400.0f);
    input.PointerUp();
    Frame();
    EXPECT_FALSE(base->gameObject().ActiveSelf());
}

} // namespace
