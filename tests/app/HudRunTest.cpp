// The match's heads-up display in a whole match played from the scene files: the off-screen arrows
// keep clear of the level plate and the counter drawn above them, and still point at their cars.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/levels/LevelShower.h"
#include "game/hud/CarsLeftCounter.h"
#include "game/hud/OffScreenIndicators.h"
#include "tests/app/InProcessMatch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

// Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x 10 and
// one starting at x 10 are clear of each other.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The smaller angle between two directions in degrees.
float AngleBetween(float a, float b) {
    // Directions wrap at 360: for 179.8 and -179.9 the plain difference is 359.7, which the next
    // line turns into 0.3.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Seed 1's rivals: one of them drives off the top of the screen straight behind the level plate.
TEST(HudRun, NoOffScreenArrowLiesUnderTheLevelPlateOrTheCounterAndEachPointsAtItsCar) {
    apptest::InProcessMatch match("Game", 1);
    ASSERT_TRUE(match.RunUntil(GameplayStates::Start));
    // Start has been reached by now; stepping on to 2.5 s puts the press at a fixed game time.
    while (engine::Time::GameTimePrecise() < 2.5)
        match.Step();
    match.Input().PointerPress(270, 700);
    ASSERT_TRUE(match.RunUntil(GameplayStates::InGame));

    const std::vector<OffScreenIndicators*> indicators = match.Find<OffScreenIndicators>();
    const std::vector<TolvaneFramework::UI::Runtime::LevelShower::LevelShower*> plates =
        match.Find<TolvaneFramework::UI::Runtime::LevelShower::LevelShower>();
    const std::vector<CarsLeftCounter*> counters = match.Find<CarsLeftCounter>();
    ASSERT_EQ(indicators.size(), 1u);
    ASSERT_EQ(plates.size(), 1u);
    ASSERT_EQ(counters.size(), 1u);
    const OffScreenIndicators& arrows = *indicators[0];
    const engine::Vec2 screen{static_cast<float>(match.Input().ScreenWidth()),
                              static_cast<float>(match.Input().ScreenHeight())};
    // Both rectangles are taken once, before the loop, so the checks assume that the plate and the
    // counter stay where they are during the match.
    const engine::Rect plate = plates[0]->GetComponent<engine::RectTransform>()->ScreenRect(screen);
    const engine::Rect counter = counters[0]->GetComponent<engine::RectTransform>()->ScreenRect(screen);

    int framesBehindThePlate = 0; // frames in which a rival lay off the top edge above the plate
    int shownArrows = 0;
    // At most 360 steps, fewer if the match ends first.
    for (int frame = 0; frame < 6 * 60 && !match.Ended(); ++frame) {
        match.Step();
        for (const auto& weak : arrows.Arrows()) {
            const engine::GameObject* arrow = weak.Get();
            // Skips arrows that no longer exist or are hidden; only those on show can cover
            // anything.
            if (!arrow || !arrow->ActiveInHierarchy()) continue;
            ++shownArrows;
            const engine::Rect at = arrow->GetComponent<engine::RectTransform>()->ScreenRect(screen);
            EXPECT_FALSE(Overlap(at, plate))
                << "an arrow under the level plate at " << engine::Time::GameTime() << " s, x " << at.x
                << ", y " << at.y;
            EXPECT_FALSE(Overlap(at, counter))
                << "an arrow under the counter at " << engine::Time::GameTime();
        }
        const engine::Camera* camera = engine::Camera::Main(arrows.gameObject().GetWorld());
        ASSERT_NE(camera, nullptr);
        for (CharacterDeathEventTrigger* car : match.Find<CharacterDeathEventTrigger>()) {
            // Arrows are for rivals still in play, so the player's own car and dead cars are left
            // out.
            if (car->IsPlayer() || match.Dead(*car)) continue;
            const engine::Vec3 world = car->transform().Position();
            const OffScreenIndicators::Placement placed = arrows.Place(world, screen);
            const auto point = camera->WorldToScreenPoint(world, screen);
            // A car on screen needs no arrow, and without a screen point there is no direction to
            // compare with.
            if (placed.onScreen || !point) continue;
            // Above the top edge and between the plate's sides is where an arrow placed straight
            // toward the car would land on the plate.
            if (point->y > screen.y && point->x > plate.xMin() && point->x < plate.xMax())
                ++framesBehindThePlate;
            // Measured from where the arrow was placed, not from the middle of the screen, so an
            // arrow moved aside to clear the plate must also turn to keep pointing at its car.
            const engine::Vec2 toCar = engine::Vec2(*point) - placed.position;
            EXPECT_LT(AngleBetween(placed.angle, glm::degrees(std::atan2(toCar.y, toCar.x))), 1.0f)
                << car->gameObject().Name() << " at " << engine::Time::GameTime() << " s";
        }
    }
    // Without this the overlap checks could pass simply because no arrow was ever shown.
    EXPECT_GT(shownArrows, 0);
    // Guards the choice of seed: if the rivals' driving changes and none passes behind the plate
    // for more than 10 counts, another seed is needed for the test to mean anything.
    EXPECT_GT(framesBehindThePlate, 10)
        << "no rival drove off the top behind the plate: the run shows nothing";
}

} // namespace
