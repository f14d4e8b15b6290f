/*
 * Checks how anchors, offsets, size and pivot become a rectangle on screen, and which screen
 * points that rectangle contains. Tests build a small hierarchy under a full-screen canvas, then
 * ask a rectangle for its layout or test a point against it. Layout queries are given the screen
 * size as an argument, while point tests follow the size held by the input system. Further cases
 * cover nesting, the canvas scale factor, and local scale and rotation, which act about the pivot
 * and carry down to children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Shared base for the plain and the parameterised tests. The scene is created first, so that the
// objects made by the helpers have one to live in.
class RectLayout : public ::testing::Test {
protected:
    RectLayout() { world.CreateScene("ui"); }

    // Filled by position in braces throughout the tests. All five fields have the same type, so
    // reordering them would still compile but silently change the layouts.
    struct Layout {
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    };
    // Sets all five layout values, so no test depends on a default. Without a parent the object is
    // created at the root, as the canvas is.
    RectTransform& Make(const Layout& l, Transform* parent = nullptr) {
        RectTransform& rect = world.CreateGameObject("rect", parent).AddComponent<RectTransform>();
        rect.anchorMin = l.anchorMin;
        rect.anchorMax = l.anchorMax;
        rect.anchoredPosition = l.anchoredPosition;
        rect.sizeDelta = l.sizeDelta;
        rect.pivot = l.pivot;
        return rect;
    }
    // A canvas that fills the screen.
    RectTransform& Canvas() { return Make({{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}); }

    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
};

// One row of the layout table: the inputs in the same order as Layout, then the rectangle expected
// in pixels, given as left, bottom, width and height.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Rect expected;
};

class Layouts : public RectLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, PlaceTheRectangleInItsParent) {
    const LayoutCase& c = GetParam();
    RectTransform& canvas = Canvas();
    // A plain object between them does not count as a parent rectangle.
    GameObject& plain = world.CreateGameObject("plain", &canvas.transform());
    RectTransform& rect =
        Make({c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot}, &plain.transform());
    EXPECT_EQ(rect.ParentRect(), &canvas);
    EXPECT_EQ(rect.ScreenRect({540, 960}), c.expected);
}

// Size is the anchor span times the parent's size plus sizeDelta; the pivot then decides which
// point of the rectangle sits at the anchor plus the offset. For CentredFixedSize, x is 270 + 10 -
// 50 = 230 and y is 480 - 20 - 25 = 435. For TopBandPivotAtTop, y is 960 - 30 - 200 = 730. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    RectLayout, Layouts,
    ::testing::Values(
        LayoutCase{"CentredFixedSize",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, -20},
                   {100, 50},
                   {0.5f, 0.5f},
                   {230, 435, 100, 50}},
        LayoutCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}, {10, 20, 520, 920}},
        LayoutCase{"BottomRightCorner", {1, 0}, {1, 0}, {-10, 10}, {80, 80}, {1, 0}, {450, 10, 80, 80}},
        LayoutCase{"TopBandPivotAtTop", {0, 1}, {1, 1}, {0, -30}, {0, 200}, {0.5f, 1}, {0, 730, 540, 200}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(RectLayout, NestedRectanglesAreLaidOutInTheirParentsRectangle) {
    RectTransform& band = Make({{0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}}, &Canvas().transform());
    RectTransform& button = Make({{0, 0}, {0, 0}, {5, 5}, {50, 50}, {0, 0}}, &band.transform());
    // The parent still lays out its children while it is switched off.
    band.gameObject().SetActive(false);
    // The band spans y 760 to 960, so a button offset by 5 from its lower-left corner starts at y
    // 765.
    EXPECT_EQ(button.ScreenRect({540, 960}), (Rect{5, 765, 50, 50}));
}

TEST_F(RectLayout, CanvasScaleFactorTurnsCanvasUnitsIntoPixels) {
    RectTransform& canvas = Canvas();
    RectTransform& child =
        Make({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}}, &canvas.transform());
    EXPECT_EQ(child.ScaleFactor(), 1.0f);
    // Set after the child was made and queried, so the child has to pick up the new factor from
    // its canvas.
    canvas.SetScaleFactor(2.0f);
    EXPECT_EQ(child.ScaleFactor(), 2.0f);
    // The canvas is 270 x 480 units; the child's 100 units are 200 pixels around the screen's centre.
    EXPECT_EQ(child.CanvasRect({540, 960}), (Rect{85, 190, 100, 100}));
    // In units the child starts at 135 - 50 = 85 and 240 - 50 = 190; doubling gives 170 and 380.
    EXPECT_EQ(child.ScreenRect({540, 960}), (Rect{170, 380, 200, 200}));

    LogCapture log;
    // A factor of zero is refused: the earlier 2 stays in force and one line is logged. The
    // capture must exist before this call to catch it.
    canvas.SetScaleFactor(0.0f);
    EXPECT_EQ(child.ScaleFactor(), 2.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

struct PointCase {
    Vec2 point;
    bool inside;
};

class Points : public RectLayout, public ::testing::WithParamInterface<PointCase> {};

// The rectangle spans x 230..330, y 435..485 on a 540 x 960 screen.
TEST_P(Points, OnePixelInsideIsInAndOnePixelOutsideIsOut) {
    RectTransform& rect =
        Make({{0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {0.5f, 0.5f}}, &Canvas().transform());
    EXPECT_EQ(rect.ContainsScreenPoint(GetParam().point), GetParam().inside);
}

// The rectangle is half-open: a point on the left or bottom edge is inside, one on the right or
// top edge is outside. Neighbouring rectangles therefore never both claim a point on their shared
// edge.
INSTANTIATE_TEST_SUITE_P(RectLayout, Points,
                         ::testing::Values(PointCase{{231, 436}, true}, PointCase{{329, 484}, true},
                                           PointCase{{230, 435}, true}, // lower edges belong to it
                                           PointCase{{229, 436}, false}, PointCase{{331, 484}, false},
                                           PointCase{{231, 434}, false}, PointCase{{329, 486}, false},
                                           PointCase{{330, 460}, false})); // upper edges do not

TEST_F(RectLayout, ContainmentFollowsTheCurrentScreenSize) {
    // A strip along the right edge, 20 pixels wide.
    RectTransform& strip = Make({{1, 0}, {1, 1}, {0, 0}, {20, 0}, {1, 0.5f}}, &Canvas().transform());
    // On the 540-pixel screen the strip covers x 520 to 540.
    EXPECT_TRUE(strip.ContainsScreenPoint({530, 100}));
    // Nothing in the hierarchy is touched. The anchors alone move the strip to x 1060 to 1080, so
    // the old point falls outside it.
    input.SetScreenSize(1080, 1920);
    EXPECT_FALSE(strip.ContainsScreenPoint({530, 100}));
    EXPECT_TRUE(strip.ContainsScreenPoint({1070, 100}));
}

// Local scale and rotation turn a rectangle about its pivot, and everything below it with it, for
// the screen-point test (drawing places the same points). Each case: where a point lands.
struct PlacedCase {
    const char* name;
    Vec3 parentScale;
    Vec3 scale;
    float turnDegrees; // about the screen's normal
    Vec2 pivot;
    Vec2 point;
    bool inside;
};

class Placed : public RectLayout, public ::testing::WithParamInterface<PlacedCase> {};

// A 100 x 60 rectangle whose pivot sits at the screen's centre (270, 480), inside a 200 x 200 parent
// centred there too.
TEST_P(Placed, ScaleAndRotationTurnTheRectangleAboutItsPivotThroughItsParents) {
    const PlacedCase& c = GetParam();
    RectTransform& parent =
        Make({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {0.5f, 0.5f}}, &Canvas().transform());
    // The parent's pivot is also at the screen's centre, so scaling it leaves the child's pivot in
    // place and changes only the child's extent.
    parent.transform().SetLocalScale(c.parentScale);
    RectTransform& rect = Make({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}, c.pivot}, &parent.transform());
    rect.transform().SetLocalScale(c.scale);
    // The turn is about the z axis, which keeps the rectangle in the plane of the screen.
    rect.transform().SetLocalRotation(math::AngleAxis(c.turnDegrees, {0, 0, 1}));
    EXPECT_EQ(rect.ContainsScreenPoint(c.point), c.inside);
}

// Unscaled and centred, the rectangle spans x 220 to 320. Doubling widens that to 170 to 370,
// which takes in x 340; halving narrows it to 245 to 295, which leaves out x 300. With a corner
// pivot, doubling grows it to x 270 to 470 and y 480 to 600, away from the fixed corner. A quarter
// turn swaps the sides, giving x 240 to 300 and y 430 to 530. At zero scale not even the pivot
// point counts as inside.
INSTANTIATE_TEST_SUITE_P(
    RectLayout, Placed,
    ::testing::Values(
        PlacedCase{"UnplacedEdge", math::One, math::One, 0, {0.5f, 0.5f}, {315, 480}, true},
        PlacedCase{"UnplacedBeyond", math::One, math::One, 0, {0.5f, 0.5f}, {340, 480}, false},
        PlacedCase{"DoubledReachesFarther", math::One, {2, 2, 1}, 0, {0.5f, 0.5f}, {340, 480}, true},
        PlacedCase{"HalvedHoldsLess", math::One, {0.5f, 0.5f, 1}, 0, {0.5f, 0.5f}, {300, 480}, false},
        PlacedCase{"ParentHalvedHoldsLess", {0.5f, 0.5f, 1}, math::One, 0, {0.5f, 0.5f}, {300, 480}, false},
        PlacedCase{"ParentDoubledReachesFarther", {2, 2, 1}, math::One, 0, {0.5f, 0.5f}, {360, 480}, true},
        PlacedCase{"GrowsAwayFromACornerPivot", math::One, {2, 2, 1}, 0, {0, 0}, {460, 590}, true},
        PlacedCase{"KeepsTheCornerPivotInPlace", math::One, {2, 2, 1}, 0, {0, 0}, {265, 475}, false},
        PlacedCase{"QuarterTurnStandsUpright", math::One, math::One, 90, {0.5f, 0.5f}, {270, 520}, true},
        PlacedCase{"QuarterTurnLeavesItsOldSides", math::One, math::One, 90, {0.5f, 0.5f}, {310, 480}, false},
        PlacedCase{"ScaledToNothingHoldsNoPoint", math::One, {0, 0, 1}, 0, {0.5f, 0.5f}, {270, 480}, false}),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.name); });

} // namespace
