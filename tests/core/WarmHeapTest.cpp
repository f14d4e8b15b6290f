// Once warm, starting routines and writing log lines take no heap block: the match's event frames
// (deaths, the outcome, a booster eaten, a car picking a destination) rely on it, and on a car's death
// sources letting go of their handlers without new lists. Blocks are counted by
// tests/support/HeapBlocks.cpp (operator new and the C heap), which stands for the whole CoreTest program.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineFrames.h"
#include "engine/core/World.h"
#include "tests/support/HeapBlocks.h"

#include <gtest/gtest.h>
#include <string>

using testsupport::HeapBlocks;

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Routines of every wait kind, started the way the game's components start them.
struct Events : Behaviour {
    bool open = false;
    int ended = 0;
    RoutineHandle endless;

    Routine Frames(int count) {
        for (int i = 0; i < count; ++i)
            co_await NextFrame{};
        ++ended;
    }
    Routine Timed(float seconds) {
        co_await WaitForSeconds{seconds};
        co_await WaitForFixedUpdate{};
        ++ended;
    }
    Routine Gate() {
        co_await WaitUntil{[this] { return open; }};
        co_await WaitWhile{[this] { return !open; }};
        ++ended;
    }
    Routine Outer() {
        RoutineHandle inner = StartRoutine(Frames(3));
        co_await WaitForRoutine{inner};
        ++ended;
    }
    Routine Forever() {
        for (;;)
            co_await NextFrame{};
    }
    void StartAll() {
        StartRoutine(Frames(2));
        StartRoutine(Timed(0.1f));
        StartRoutine(Gate());
        StartRoutine(Outer());
        endless = StartRoutine(Forever());
    }
};

class WarmHeap : public ::testing::Test {
protected:
    // Starts every kind, stops one, and steps until the others have ended; returns the blocks taken.
    std::uint64_t Round() {
        const std::uint64_t before = HeapBlocks();
        events.open = false;
        events.StartAll();
        world.Step(kFrame);
        events.StopRoutine(events.endless);
        events.open = true;
        for (int i = 0; i < 20; ++i)
            world.Step(kFrame);
        return HeapBlocks() - before;
    }

    World world;
    GameObject& object = (world.CreateScene("main"), world.CreateGameObject("events"));
    Events& events = object.AddComponent<Events>();
};

TEST_F(WarmHeap, RoutineStartsTakeNoHeapBlockOnceWarm) {
    if (!detail::kCoreHeapPools) GTEST_SKIP() << "frames come from the heap in sanitised builds";
    Round();
    Round();
    const int endedBefore = events.ended;
    EXPECT_EQ(Round(), 0u);
    EXPECT_EQ(events.ended - endedBefore, 5); // Frames twice (once inside Outer), Timed, Gate, Outer
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(WarmHeap, RoutineFramesGoBackToThePoolWhenRoutinesEnd) {
    const std::uint64_t inUse = detail::GetRoutineFrameStats().framesInUse;
    events.StartAll();
    EXPECT_EQ(detail::GetRoutineFrameStats().framesInUse, inUse + 6); // five, and Outer's inner one
    // Switching the object off ends them all, the endless one too.
    object.SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(detail::GetRoutineFrameStats().framesInUse, inUse);
}

TEST(WarmLog, ALineWithAListenerTakesNoHeapBlock) {
    Log::SetConsoleEnabled(false);
    std::string last;
    last.reserve(256);
    int lines = 0;
    const int id = Log::AddListener([&](LogLevel, std::string_view message) {
        last.assign(message);
        ++lines;
    });
    const std::string name = "AICar(Clone) 3";
    const Vec3 from{12.3456f, -0.001f, 7.891f}, to{3.0f, 0.0f, -41.5f};
    const auto before = HeapBlocks();
    Log::Warning("Routine not started: '{}' is inactive", name);
    Log::Info("position:{}- result:{}", math::Text(from), math::Text(to));
    const auto taken = HeapBlocks() - before;
    Log::RemoveListener(id);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(lines, 2);
    // The same text as the vectors' ToText.
    EXPECT_EQ(last, "position:(12.35, 0.00, 7.89)- result:(3.00, 0.00, -41.50)");
    EXPECT_EQ(last, "position:" + math::ToText(from) + "- result:" + math::ToText(to));
}

TEST(WarmLog, ALineLongerThanTheStackBufferArrivesWhole) {
    Log::SetConsoleEnabled(false);
    LogCapture log;
    const std::string longName(700, 'x');
    Log::Error("Scene '{}' not found", longName);
    Log::SetConsoleEnabled(true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "Scene '" + longName + "' not found");
}

TEST(WarmLog, ListenersAddedOrRemovedDuringALineCountFromTheNextLine) {
    Log::SetConsoleEnabled(false);
    std::vector<std::string> heard;
    int late = 0, second = 0;
    int lateId = 0;
    int selfId = 0;
    selfId = Log::AddListener([&](LogLevel, std::string_view message) {
        heard.emplace_back(message);
        Log::RemoveListener(selfId);
        lateId = Log::AddListener([&late](LogLevel, std::string_view) { ++late; });
    });
    const int secondId = Log::AddListener([&second](LogLevel, std::string_view) { ++second; });
    Log::Info("first");
    Log::Info("second");
    Log::RemoveListener(lateId);
    Log::RemoveListener(secondId);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_EQ(second, 2); // still called for the first line after the first listener removed itself
    EXPECT_EQ(late, 1);   // added during the first line, hears only the second
}

struct Source {
    Event<int> OnDeath;
};

struct Trigger {
    Source* source = nullptr;
    int heard = 0;
    void OnDeathTriggered(int) {
        ++heard;
        source->OnDeath.Unsubscribe(this, &Trigger::OnDeathTriggered);
    }
};

// A car's death: its trigger lets go of every source while one of them raises, beside other listeners.
std::uint64_t DeathRound(Source& source, Trigger& trigger, Trigger& other) {
    source.OnDeath.Subscribe(&other, &Trigger::OnDeathTriggered);
    source.OnDeath.Subscribe(&trigger, &Trigger::OnDeathTriggered);
    const std::uint64_t before = HeapBlocks();
    source.OnDeath.Invoke(1);
    return HeapBlocks() - before;
}

TEST(WarmEvent, HandlersLeavingDuringARaiseTakeNoHeapBlockOnceWarm) {
    if (!detail::kCoreHeapPools) GTEST_SKIP() << "lists go back to the heap in sanitised builds";
    Source source;
    Trigger trigger{&source}, other{&source};
    DeathRound(source, trigger, other);
    EXPECT_EQ(DeathRound(source, trigger, other), 0u);
    EXPECT_EQ(trigger.heard, 2);
    EXPECT_EQ(other.heard, 2);
    EXPECT_EQ(source.OnDeath.HandlerCount(), 0u);
    source.OnDeath.Invoke(2);
    EXPECT_EQ(trigger.heard, 2);
}

} // namespace
