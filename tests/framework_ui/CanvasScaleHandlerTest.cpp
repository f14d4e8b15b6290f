/*
 * Checks how the canvas match is chosen from the screen's shape and how the scale factor follows
 * from that match. The handler writes its target into the scaler when width divided by height is
 * above 0.55, and otherwise leaves the scaler's value alone. The screen size is given when a rig
 * is created, so each case builds its own. The scale factor is a plain function of its arguments
 * and needs no world.
 */
#include "framework/ui/CanvasScaleHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <vector>

using TolvaneFramework::UI::Runtime::CanvasScaleHandler;

namespace {

TEST(CanvasScaleHandlerTest, OnlyScreensWiderThanPointFiveFiveTakeTheTargetMatch) {
    struct Case {
        int width;
        int height;
        float expectedMatch;
    };
    const std::vector<Case> cases = {
        {900, 1600, 1.0f}, // 9:16, 0.5625
        {900, 1950, 0.3f}, // 9:19.5, 0.46
        {550, 1000, 0.3f}, // exactly 0.55
        {551, 1000, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        {
            testrig::Rig rig{{.input = true, .screenWidth = c.width, .screenHeight = c.height}};
            engine::World& world = rig.World();
            world.CreateScene("s");
            // Between BeginBuild and EndBuild the components can be given their values before they
            // wake, so the handler sees the finished scaler and its own target.
            world.BeginBuild();
            engine::GameObject& canvas = world.CreateGameObject("canvas");
            canvas.AddComponent<engine::RectTransform>();
            auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
            // Differs from the target 1.0, so an untouched value can be told from a replaced one.
            scaler.matchWidthOrHeight = 0.3f;
            canvas.AddComponent<CanvasScaleHandler>().target = 1.0f;
            world.EndBuild({&canvas});
            EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.expectedMatch);
        }
    }
}

TEST(CanvasScalerTest, TheScaleFactorBlendsWidthAndHeightMatches) {
    const engine::Vec2 reference{1080.0f, 1920.0f};
    // 540 / 1080 is 0.5.
    EXPECT_FLOAT_EQ(engine::CanvasScaler::ScaleFactorFor({540, 960}, reference, 0.0f), 0.5f);
    // Width matched: a taller screen keeps the width's factor; height matched: the height's.
    EXPECT_FLOAT_EQ(engine::CanvasScaler::ScaleFactorFor({1080, 3840}, reference, 0.0f), 1.0f);
    // 3840 / 1920 is 2, while the width alone gives 1. Halfway between them is the square root of
    // 1 x 2, about 1.41421.
    EXPECT_FLOAT_EQ(engine::CanvasScaler::ScaleFactorFor({1080, 3840}, reference, 1.0f), 2.0f);
    // Halfway blends in log space: the geometric mean.
    EXPECT_NEAR(engine::CanvasScaler::ScaleFactorFor({1080, 3840}, reference, 0.5f), 1.41421f, 1e-4f);
    // A screen without width gives the neutral factor 1 instead of 0.
    EXPECT_FLOAT_EQ(engine::CanvasScaler::ScaleFactorFor({0, 960}, reference, 0.0f), 1.0f);
}

} // namespace
