// How many fixed steps each frame runs, with every step due run at once and with some left to the
// frames after a long one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

constexpr float kDisplayFrame = 1.0f / 60.0f;
constexpr float kSkippedFrame = 1.0f / 30.0f; // a frame the display skipped

struct StepCounter : Behaviour {
    int steps = 0;
    std::vector<double> stepTimes;
    void FixedUpdate() override {
        ++steps;
        stepTimes.push_back(Time::GameTimePrecise());
    }
};

struct StepRun {
    std::vector<int> stepsPerFrame;
    double owedSteps = 0; // behind the frame's clock at the end, in steps
};

StepRun Play(int deferredLimit, const std::vector<float>& frames) {
    World world;
    world.CreateScene("main");
    world.Clock().deferredFixedStepLimit = deferredLimit;
    auto& counter = world.CreateGameObject("c").AddComponent<StepCounter>();
    StepRun run;
    for (float dt : frames) {
        const int before = counter.steps;
        world.Step(dt);
        run.stepsPerFrame.push_back(counter.steps - before);
    }
    const TimeState& t = world.Clock();
    run.owedSteps = (t.time - t.fixedTime) / t.fixedDeltaTime;
    return run;
}

std::vector<float> Frames(std::initializer_list<std::pair<int, float>> runs) {
    std::vector<float> frames;
    for (const auto& [count, dt] : runs)
        frames.insert(frames.end(), static_cast<std::size_t>(count), dt);
    return frames;
}

TEST(FixedSteps, AFrameRunsEveryStepDueOrLeavesSomeToTheFramesAfterIt) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        int limit;
        std::vector<int> steps;
    };
    const std::vector<float> twoSkipped = Frames(
        {{5, kDisplayFrame}, {1, kSkippedFrame}, {1, kDisplayFrame}, {1, kSkippedFrame}, {4, kDisplayFrame}});
    const std::vector<Case> cases = {
        // Two frames skipped at 60 frames/s: the second runs two steps at once...
        {"dropped frames, every step due", twoSkipped, 0, {0, 1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 1}},
        // ...or one, the step owed going into the next frame that has none of its own due.
        {"dropped frames, paced", twoSkipped, 2, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // More than the limit owed: the steps over it run at once, then one a frame till the lag is gone.
        {"a long frame, every step due",
         {0.1f, kDisplayFrame, kDisplayFrame, kDisplayFrame},
         0,
         {5, 0, 1, 1}},
        {"a long frame, paced", {0.1f, kDisplayFrame, kDisplayFrame, kDisplayFrame}, 2, {3, 1, 1, 1}},
        // A stall counts for at most a third of a second, then catches up but for the limit.
        {"a stall, paced", {5.0f, kDisplayFrame}, 2, {14, 1}},
        {"a stall, a limit of one", {5.0f, kDisplayFrame}, 1, {15, 1}},
        // Steady 30 frames/s: one to two steps a frame either way, never three.
        {"30 frames/s, paced", Frames({{8, kSkippedFrame}}), 2, {1, 1, 1, 1, 2, 2, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.limit, c.frames).stepsPerFrame, c.steps) << c.name;
}

// About 51 frames a second in an uneven order, as a 60 Hz display that drops frames gives: one in
// eight skipped, one in fifty as long as three.
std::vector<float> UnevenFrames(int count) {
    std::vector<float> frames;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned pick = (state >> 16) % 100;
        frames.push_back(pick < 85 ? kDisplayFrame : pick < 98 ? kSkippedFrame : 0.05f);
    }
    return frames;
}

TEST(FixedSteps, PacedStepsKeepTheGameSpeedAndStayWithinTheLimitOfTheFramesClock) {
    const std::vector<float> frames = UnevenFrames(3000);
    const StepRun all = Play(0, frames);
    const StepRun paced = Play(2, frames);
    int allSteps = 0, pacedSteps = 0, allMulti = 0, pacedMulti = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        allSteps += all.stepsPerFrame[i];
        pacedSteps += paced.stepsPerFrame[i];
        allMulti += all.stepsPerFrame[i] >= 2;
        pacedMulti += paced.stepsPerFrame[i] >= 2;
    }
    EXPECT_LT(all.owedSteps, 1.0);
    EXPECT_LT(paced.owedSteps, 3.0);
    EXPECT_GE(paced.owedSteps, 0.0);
    EXPECT_NEAR(pacedSteps, allSteps, 2) << "the same game time, the same steps, but for those owed";
    EXPECT_GT(allMulti, static_cast<int>(frames.size()) / 12);
    EXPECT_LT(pacedMulti * 4, allMulti) << "most frames that ran two steps run one";

    // The physics clock reads each step's own time, and never runs ahead of the frame's.
    World world;
    world.CreateScene("main");
    world.Clock().deferredFixedStepLimit = 2;
    auto& counter = world.CreateGameObject("c").AddComponent<StepCounter>();
    for (float dt : frames) {
        world.Step(dt);
        ASSERT_LE(world.Clock().fixedTime, world.Clock().time + 1e-6);
        ASSERT_LT(world.Clock().time - world.Clock().fixedTime, 3.0 * world.Clock().fixedDeltaTime);
    }
    for (std::size_t i = 0; i < counter.stepTimes.size(); ++i)
        ASSERT_NEAR(counter.stepTimes[i], world.Clock().fixedDeltaTime * static_cast<double>(i + 1), 1e-9)
            << "step " << i;
}

} // namespace
