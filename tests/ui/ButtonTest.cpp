/*
 * Plays pointer gestures on a button and counts the clicks its listener receives. The fixture lays
 * out one button in a World whose input service is on. A test sets the pointer state on the input
 * system and then steps a frame, as the button reacts during the World's step and not inside the
 * pointer calls. Press and release are therefore put in separate frames, and the count is read
 * after the frame that follows the release.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Clicks {
    int count = 0;
    void OnClick() { ++count; }
};

// A 100 x 100 button whose lower-left pixel is (200, 300), on a 540 x 960 screen.
class ButtonPress : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("s");
        GameObject& object = world.CreateGameObject("button");
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot at the lower-left corner, the anchored position is the button's
        // own lower-left pixel, so the tests can use plain screen coordinates.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = {200, 300};
        rect.sizeDelta = {100, 100};
        button = &object.AddComponent<Button>();
        button->onClick.AddListener(Handler<>::Of(&clicks, &Clicks::OnClick));
    }
    void Frame() { world.Step(1.0f / 60); }

    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
    Button* button = nullptr;
    Clicks clicks;
};

TEST_F(ButtonPress, APressAndReleaseInsideClicksOnce) {
    input.PointerDown(250, 350);
    Frame();
    EXPECT_EQ(clicks.count, 0);
    input.PointerUp();
    Frame();
    // A second frame after the release shows that the click is not reported again.
    Frame();
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ButtonPress, TheEdgesAreInsideOnTheLowerSideOnly) {
    struct Case {
        float x, y;
        int clicks;
    };
    // The button covers x from 200 up to but not including 300, and y from 300 up to but not
    // including 400. So 299, 399 still clicks, while x = 300 and y = 400 miss.
    const Case cases[] = {{200, 300, 1}, {299, 399, 1}, {199, 350, 0}, {300, 350, 0}, {250, 400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        clicks.count = 0;
        input.PointerDown(c.x, c.y);
        Frame();
        input.PointerUp();
        Frame();
        EXPECT_EQ(clicks.count, c.clicks);
    }
}

TEST_F(ButtonPress, APressThatSlidesOffOrBeganOutsideIsNoClick) {
    input.PointerDown(250, 350);
    Frame();
    input.PointerMove(400, 350);
    Frame();
    input.PointerUp();
    Frame();
    // The second gesture is the reverse of the first: it starts outside and ends on the button.
    // The counter is not reset between them, so one final check covers both.
    input.PointerDown(400, 350);
    Frame();
    input.PointerMove(250, 350);
    Frame();
    input.PointerUp();
    Frame();
    EXPECT_EQ(clicks.count, 0);
}

TEST_F(ButtonPress, ANotInteractableButtonIgnoresTheClick) {
    button->interactable = false;
    input.PointerDown(250, 350);
    Frame();
    input.PointerUp();
    Frame();
    EXPECT_EQ(clicks.count, 0);
}

// What is drawn above the button takes the press: a later button over it, a blocking image on a
// canvas of a higher order (a curtain); a plain image or one below lets it through.
TEST_F(ButtonPress, APressGoesToTheTopmostElementThatTakesPresses) {
    // Lays an element over x 250 to 350, which hides the button's right half and leaves its left
    // half free. An order of 0 adds no canvas, and raycastTarget has no effect when a button is
    // asked for. The parent is returned, and destroying it has to take the element along.
    auto cover = [&](const char* name, bool isButton, bool raycastTarget, int order) -> GameObject& {
        GameObject& object = world.CreateGameObject(name);
        if (order != 0) object.AddComponent<Canvas>().sortingOrder = order;
        GameObject& element = world.CreateGameObject("element", &object.transform());
        auto& rect = element.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = {250, 300};
        rect.sizeDelta = {100, 100};
        if (isButton)
            element.AddComponent<Button>();
        else
            element.AddComponent<Image>().raycastTarget = raycastTarget;
        return object;
    };
    auto tap = [&](float x, float y) {
        clicks.count = 0;
        input.PointerDown(x, y);
        Frame();
        input.PointerUp();
        Frame();
        return clicks.count;
    };
    GameObject& plain = cover("plain", false, false, 0);
    EXPECT_EQ(tap(275, 350), 1) << "an image that takes no presses lets them through";
    world.Destroy(plain);
    // Destruction is carried out at the end of a frame, so one is stepped before the next cover is
    // made. Otherwise the old cover could still take the press.
    Frame();
    GameObject& later = cover("button above", true, false, 0);
    EXPECT_EQ(tap(275, 350), 0);
    EXPECT_EQ(tap(225, 350), 1) << "where nothing covers it the button still takes the press";
    world.Destroy(later);
    Frame();
    GameObject& below = cover("curtain below", false, true, -1);
    EXPECT_EQ(tap(275, 350), 1);
    world.Destroy(below);
    Frame();
    cover("curtain", false, true, 100);
    EXPECT_EQ(tap(275, 350), 0);
}

} // namespace
} // namespace engine
