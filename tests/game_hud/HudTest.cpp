// The match's heads-up pieces in a small world: a camera over the followed car, rivals around it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/cars/PlayerSpawner.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"
#include "game/hud/CarsLeftCounter.h"
#include "game/hud/FirstRunHint.h"
#include "game/hud/OffScreenIndicators.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

// The tests drive the HUD pieces through the static spawn, death and state channels, and either
// step a frame or call Place directly to see the result.
class HudTest : public ::testing::Test {
protected:
    HudTest() {
        world.CreateScene("game");
        engine::GameObject& eye = world.CreateGameObject("camera");
        eye.AddComponent<engine::Camera>().fieldOfView = 70.0f;
        // The chase camera's place behind the followed car at (20, 0, 2).
        eye.transform().SetPosition({20.0f, 26.0f, -8.0f});
        // The camera looks down and towards +z, so on the screen a larger x is further right and a
        // larger z is further up. The positions of the cars in the tests rely on this.
        eye.transform().LookAt({20.0f, 0.0f, 2.0f});
        engine::GameObject& canvas = world.CreateGameObject("arrows");
        canvas.AddComponent<engine::RectTransform>();
        indicators = &canvas.AddComponent<OffScreenIndicators>();
        counter = &world.CreateGameObject("left").AddComponent<CarsLeftCounter>();
        counter->gameObject().AddComponent<engine::Text>();
        world.CreateGameObject("state").AddComponent<GameplayStateSetter>();
        // The state setter is added before this request, which goes out over a static channel and
        // not to a named object.
        GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::InGame);
    }

    // The death trigger is returned because the death channel takes it to name the car that died.
    // The colour is what the car's arrow is expected to show.
    CharacterDeathEventTrigger& Car(const char* name, engine::Vec3 position, engine::Color color) {
        engine::GameObject& car = world.CreateGameObject(name);
        car.transform().SetPosition(position);
        car.AddComponent<ColorHolder>().color = color;
        return car.AddComponent<CharacterDeathEventTrigger>();
    }
    // The list can hold arrows that are hidden or whose object is gone, so both are filtered out
    // here.
    std::vector<engine::GameObject*> ShownArrows() const {
        std::vector<engine::GameObject*> shown;
        for (const auto& arrow : indicators->Arrows())
            if (arrow.Get() && arrow.Get()->ActiveInHierarchy()) shown.push_back(arrow.Get());
        return shown;
    }

    // Members are initialised in the order they are declared, so the rig has to stand before the
    // references taken from it.
    testrig::Rig rig{{.input = true, .preferences = true}};
    engine::InputSystem& input = rig.Input();
    engine::World& world = rig.World();
    OffScreenIndicators* indicators = nullptr;
    CarsLeftCounter* counter = nullptr;
};

TEST_F(HudTest, AnArrowPointsAtARivalOffScreenInItsColourAndNoneForAVisibleOrDeadOne) {
    CharacterDeathEventTrigger& followed = Car("followed", {20, 0, 2}, {0, 0, 1, 1});
    PlayerSpawner::OnPlayerSpawned.Invoke(&followed.transform());
    Car("near", {25, 0, 8}, {1, 0, 0, 1});                                   // within the view
    CharacterDeathEventTrigger& far = Car("far", {38, 0, 38}, {0, 1, 0, 1}); // up and right, off screen
    CharacterDeathEventTrigger& dead = Car("dead", {2, 0, 38}, {1, 1, 0, 1});
    // This car dies before the first frame, so it must never get an arrow, although its place at
    // the far upper left is off screen like that of the far car.
    CharacterDeathEventChannel::TriggerCharacterDead(&dead);
    world.Step(1.0f / 60.0f);

    // Place works out a position for any point and screen size without a frame, so a failure here
    // tells a wrong projection from a wrong choice of cars.
    EXPECT_TRUE(indicators->Place({25, 0, 8}, {540, 960}).onScreen) << "the near car is in view";
    ASSERT_EQ(indicators->ShownCount(), 1);
    std::vector<engine::GameObject*> shown = ShownArrows();
    ASSERT_EQ(shown.size(), 1u);
    const auto* image = shown[0]->GetComponent<engine::Image>();
    EXPECT_EQ(image->color, engine::Color(0, 1, 0, 1));
    const engine::Vec2 at = shown[0]->GetComponent<engine::RectTransform>()->anchoredPosition;
    // The arrow's position is measured from the lower left corner of a 540 x 960 screen, so the
    // middle is (270, 480).
    EXPECT_GT(at.x, 270.0f) << "right of the middle";
    EXPECT_GT(at.y, 480.0f) << "above the middle";
    // The far car is up and to the right, so the arrow may end on either of those two edges, held
    // in by the margin. Half a unit is left for rounding.
    const bool onAnEdge =
        at.x >= 540.0f - indicators->edgeMargin - 0.5f || at.y >= 960.0f - indicators->edgeMargin - 0.5f;
    EXPECT_TRUE(onAnEdge) << at.x << ", " << at.y;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // sprite's name begins with "arrow".
    EXPECT_EQ(image->sprite.rfind("arrow", 0), 0u) << image->sprite;

    // Its death takes the arrow away in the next frame.
    CharacterDeathEventChannel::TriggerCharacterDead(&far);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(indicators->ShownCount(), 0);
    EXPECT_TRUE(ShownArrows().empty());
}

TEST_F(HudTest, ARivalBehindTheCameraGetsAnArrowAtTheBottomEdge) {
    CharacterDeathEventTrigger& followed = Car("followed", {20, 0, 2}, {0, 0, 1, 1});
    PlayerSpawner::OnPlayerSpawned.Invoke(&followed.transform());
    // Seen from the camera at (20, 26, -8), this point lies about 61 degrees off the line of
    // sight, well outside the 70-degree field of view. It shares the camera's x, so it leaves the
    // view straight down.
    const OffScreenIndicators::Placement behind = indicators->Place({20, 0, -30}, {540, 960});
    EXPECT_FALSE(behind.onScreen);
    EXPECT_NEAR(behind.position.y, indicators->edgeMargin, 0.5f);
    // Angles are in degrees counter-clockwise from pointing right, so -90 points straight down.
    EXPECT_NEAR(behind.angle, -90.0f, 1.0f);
}

// A HUD piece over where an arrow would sit: the arrow slides along its edge (sideways on the top edge,
// up or down on a side) until it clears the piece, and turns to point at the car from there. A piece
// that is not shown moves nothing.
TEST_F(HudTest, AnArrowSlidesAlongItsEdgeOffAShownHudPieceAndStillPointsAtItsCar) {
    CharacterDeathEventTrigger& followed = Car("followed", {20, 0, 2}, {0, 0, 1, 1});
    PlayerSpawner::OnPlayerSpawned.Invoke(&followed.transform());
    const engine::Vec2 screen{540, 960};
    const engine::Camera* camera = engine::Camera::Main(world);
    struct Case {
        const char* name;
        engine::Vec3 car;
        int along; // the axis the arrow slides on: 0 across the top edge, 1 up a side
    };
    for (const Case& c :
         {Case{"ahead, off the top", {22, 0, 60}, 0}, Case{"right, off the side", {60, 0, 9}, 1}}) {
        SCOPED_TRACE(c.name);
        // The piece from the previous case is dropped first, so `free` is the place the arrow
        // takes with nothing in its way.
        indicators->keepClear.clear();
        const OffScreenIndicators::Placement free = indicators->Place(c.car, screen);
        ASSERT_FALSE(free.onScreen);
        engine::GameObject& pieceObject = world.CreateGameObject(c.name);
        auto& piece = pieceObject.AddComponent<engine::RectTransform>();
        // Both anchors at the lower left corner give the piece the same coordinates as Place
        // returns, so it can be put right where the arrow would sit.
        piece.anchorMin = piece.anchorMax = {0.0f, 0.0f};
        piece.anchoredPosition = free.position;
        piece.sizeDelta = {160, 120};
        indicators->keepClear.emplace_back(&piece);

        const OffScreenIndicators::Placement placed = indicators->Place(c.car, screen);
        EXPECT_FALSE(placed.onScreen);
        // `along` is the axis that may change, and `1 - along` is the other one: on the top edge y
        // must stay as it was, on a side x must.
        EXPECT_FLOAT_EQ(placed.position[1 - c.along], free.position[1 - c.along]) << "it left its edge";
        const engine::Rect area = piece.ScreenRect(screen);
        // The arrow is treated as a square of side arrowSize around its position. It is clear when
        // it lies wholly past at least one of the piece's four sides, and touching a side counts
        // as clear.
        const float half = indicators->arrowSize * 0.5f;
        const bool clear = placed.position.x + half <= area.xMin() ||
                           placed.position.x - half >= area.xMax() ||
                           placed.position.y + half <= area.yMin() || placed.position.y - half >= area.yMax();
        EXPECT_TRUE(clear) << placed.position.x << ", " << placed.position.y;
        // The point is off screen but still has a projection. The expected angle is taken from the
        // arrow's new place to that point, so an arrow that kept the angle from before it slid
        // would fail.
        const auto point = camera->WorldToScreenPoint(c.car, screen);
        ASSERT_TRUE(point.has_value());
        const engine::Vec2 toCar = engine::Vec2(*point) - placed.position;
        EXPECT_NEAR(placed.angle, glm::degrees(std::atan2(toCar.y, toCar.x)), 0.5f);

        // The piece stays in keepClear and is only hidden, so the arrow must come back to exactly
        // the free position.
        pieceObject.SetActive(false);
        EXPECT_EQ(indicators->Place(c.car, screen).position, free.position);
    }
}

TEST_F(HudTest, TheCounterShowsTheRivalsLeftAndFallsWithEachDeath) {
    auto* text = counter->GetComponent<engine::Text>();
    CharacterDeathEventTrigger& a = Car("a", {5, 0, 5}, {1, 0, 0, 1});
    Car("b", {6, 0, 5}, {1, 0, 0, 1});
    Car("c", {7, 0, 5}, {1, 0, 0, 1});
    // No frame is stepped in this test: the count has to be right as soon as a car is created or
    // dies. No player has spawned either, so all three cars count as rivals.
    EXPECT_EQ(text->text, "3 left");
    CharacterDeathEventChannel::TriggerCharacterDead(&a);
    EXPECT_EQ(text->text, "2 left");
}

TEST_F(HudTest, TheFirstRunHintShowsUntilAMatchHasEndedAndNeverAfter) {
    engine::PreferenceStore& store = rig.Preferences();
    engine::GameObject& first = world.CreateGameObject("hint");
    first.AddComponent<FirstRunHint>();
    EXPECT_TRUE(first.ActiveInHierarchy()) << "a fresh store: the hint shows";
    GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::Lose);
    // A requested state takes effect in a later frame, so the match's end reaches the hint, and
    // through it the store, only after stepping.
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(store.GetInt(FirstRunHint::kPlayedKey), 1);
    engine::GameObject& next = world.CreateGameObject("hint again");
    // A second hint stands for the next start screen. It finds the stored value and must be hidden
    // as soon as it is added, with no frame in between.
    next.AddComponent<FirstRunHint>();
    EXPECT_FALSE(next.ActiveInHierarchy()) << "the next start screen has none";
}

} // namespace
