// The page's per-frame figures of a match: counted only from its start to its outcome, with the share
// of frames that ran more than one fixed step.
#include "app/FrameWorkMeter.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameWorkMeter, CountsTheMatchsFramesAndThoseThatRanTwoFixedStepsOrMore) {
    engine::World world;
    world.CreateScene("main");
    app::FrameWorkMeter meter;
    world.AddSubsystem(&meter.RenderStart());
    const auto frame = [&](float dt) {
        meter.BeginFrame(app::FrameWorkMeter::Clock::now());
        world.Step(dt);
        meter.EndFrame();
    };
    frame(0.1f); // before the match: not counted
    EXPECT_EQ(meter.Figures().frames, 0);

    meter.StartMatch();
    // 1/60 s frames run none or one step; the skipped frame's two steps at once, then the long one's.
    for (float dt : {1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 30, 1.0f / 60, 0.1f, 1.0f / 60, 1.0f / 60})
        frame(dt);
    meter.EndMatch();
    frame(0.1f); // after the outcome: not counted
    const app::FrameWorkFigures figures = meter.Figures();
    EXPECT_EQ(figures.frames, 8);
    EXPECT_DOUBLE_EQ(figures.multiStepShare, 2.0 / 8.0);
    EXPECT_GE(figures.p95Ms, figures.medianMs);
    EXPECT_GE(figures.maxMs, figures.p95Ms);

    meter.StartMatch(); // a new match forgets the last
    frame(1.0f / 60);
    EXPECT_EQ(meter.Figures().frames, 1);
    EXPECT_DOUBLE_EQ(meter.Figures().multiStepShare, 0.0);
    world.RemoveSubsystem(&meter.RenderStart());
}

} // namespace
