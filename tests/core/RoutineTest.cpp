/*
 * Runs coroutines on a component and checks in which frame each kind of wait resumes and what ends
 * a routine early. Runner's routines append to steps, mostly with the frame count, so one list
 * shows both order and timing. A routine runs up to its first wait inside StartRoutine and
 * continues during later frames, which the fixture's Steps() advances.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Runner : Behaviour {
    std::vector<std::string> steps;
    bool flag = false;

    Routine Frames(int count) {
        steps.push_back("begin");
        for (int i = 0; i < count; ++i) {
            co_await NextFrame{};
            steps.push_back("frame " + std::to_string(Time::FrameCount()));
        }
        steps.push_back("end");
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        steps.push_back("after " + std::to_string(Time::FrameCount()));
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("until " + std::to_string(Time::FrameCount()));
    }
    Routine While() {
        co_await WaitWhile{[this] { return flag; }};
        steps.push_back("while " + std::to_string(Time::FrameCount()));
    }
    Routine Outer() {
        // Starting the inner routine already notes its "begin". Outer resumes in the same frame
        // the inner one ends, so "outer 2" directly follows "end".
        RoutineHandle inner = StartRoutine(Frames(2));
        co_await WaitForRoutine{inner};
        steps.push_back("outer " + std::to_string(Time::FrameCount()));
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class Routines : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    World world;
    // The comma operator creates the scene before the object. Members are built in declaration
    // order, so world must stay above this line and runner below it.
    GameObject& object = (world.CreateScene("main"), world.CreateGameObject("runner"));
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    runner.StartRoutine(runner.Frames(1));
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin"}));
    Steps(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin", "frame 1", "end"}));
}

TEST_F(Routines, EachWaitResumesOnItsFrame) {
    runner.StartRoutine(runner.Seconds(0.5f)); // 30 frames at 1/60
    runner.StartRoutine(runner.Until());
    runner.StartRoutine(runner.Outer());
    Steps(9);
    // Set after frame 9, so Until resumes in frame 10. While starts with the flag true, still
    // finds it true in frame 10 and resumes in frame 11, once it is cleared.
    runner.flag = true;
    runner.StartRoutine(runner.While());
    Steps(1); // the condition is tested in frame 10
    runner.flag = false;
    Steps(30);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin", "frame 1", "frame 2", "end", "outer 2", "until 10",
                                                      "while 11", "after 30"}));
}

TEST_F(Routines, StoppingEndsOneOrAll) {
    RoutineHandle a = runner.StartRoutine(runner.Frames(5));
    runner.StartRoutine(runner.Frames(5));
    EXPECT_TRUE(a.IsRunning());
    runner.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 1u);
    runner.StopAllRoutines();
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(Routines, SwitchingTheObjectOffEndsThemButDisablingTheComponentDoesNot) {
    RoutineHandle kept = runner.StartRoutine(runner.Frames(100));
    runner.SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(kept.IsRunning());
    // These are "begin" and two frames. The count stays 3 after the object is switched on again,
    // because ended routines don't resume.
    EXPECT_EQ(runner.steps.size(), 3u);
    object.SetActive(false);
    EXPECT_FALSE(kept.IsRunning());
    object.SetActive(true);
    Steps(2);
    EXPECT_EQ(runner.steps.size(), 3u);
}

TEST_F(Routines, DestroyingTheOwnerEndsThem) {
    RoutineHandle h = runner.StartRoutine(runner.Frames(100));
    world.Destroy(object);
    Steps(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    object.SetActive(false);
    EXPECT_FALSE(runner.StartRoutine(runner.Frames(1)));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Log::SetConsoleEnabled(true);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnErrorLine) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    RoutineHandle h = runner.StartRoutine(runner.Throws());
    // The exception is thrown when the routine resumes in frame 1; Step returns normally, with the
    // message in the log.
    Steps(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("boom"));
    Log::SetConsoleEnabled(true);
}

TEST_F(Routines, SecondsFollowGameTime) {
    Time::SetTimeScale(0.5f);
    runner.StartRoutine(runner.Seconds(0.5f));
    // At half scale a frame is worth 1/120 s: 59 give 0.492 s, short of 0.5 s, and the 60th
    // reaches it.
    Steps(59);
    EXPECT_TRUE(runner.steps.empty());
    Steps(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"after 60"}));
}

} // namespace
