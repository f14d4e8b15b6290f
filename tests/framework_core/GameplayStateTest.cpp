/*
 * Follows a gameplay state from request to listener. A request made through the channel is stored
 * by the setter inside the call, and OnStateChange carries it to subscribers during the next world
 * step, so the tests typically request, step once and compare what was heard. The stored state is
 * static and outlives its setter, while a pending announcement needs the setter's object to stay
 * active. The later tests call a listener directly and through the channel, and check how combined
 * flags are matched and named.
 */
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateListenerBase.h"
#include "framework/core/states/GameplayStateSetter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace TolvaneFramework::Core::Runtime::States::Gameplay;
using GS = GameplayStates;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Hears every announcement, with the stored state as it reads during the announcement.
struct Announcements {
    // The two states are kept as a pair because they can differ: with two requests in one frame,
    // the first is announced when the second is already stored.
    struct Entry {
        GS announced;
        GS storedMeanwhile;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    void GameplayStateChangeEventChannelOnOnStateChange(GS state) {
        // The stored state is read here, inside the handler, since by the time a test looks it may
        // have moved on.
        entries.push_back({state, GameplayStateSetter::State()});
    }
};

class GameplayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("s");
        // Subscribed before any setter exists, so the Loading announcement that follows a setter's
        // creation is heard too.
        GameplayStateChangeEventChannel::OnStateChange.Subscribe(
            &heard, &Announcements::GameplayStateChangeEventChannelOnOnStateChange);
    }

    GameplayStateSetter& MakeSetter(const char* name = "setter") {
        return world.CreateGameObject(name).AddComponent<GameplayStateSetter>();
    }
    std::vector<GS> Announced() const {
        std::vector<GS> states;
        for (const auto& e : heard.entries)
            states.push_back(e.announced);
        return states;
    }

    engine::World world;
    Announcements heard;
};

TEST_F(GameplayStateTest, SetterStoresLoadingAtCreationAndAnnouncesItNextFrame) {
    // The state is static, so this also shows that nothing is left over from a test run earlier in
    // the same process.
    EXPECT_EQ(GameplayStateSetter::State(), GS{});
    GameplayStateSetter& setter = MakeSetter();
    EXPECT_EQ(GameplayStateSetter::State(), GS::Loading);
    EXPECT_EQ(GameplayStateSetter::instance.Get(), &setter);
    EXPECT_TRUE(heard.entries.empty());
    world.Step(kFrame);
    EXPECT_EQ(Announced(), std::vector<GS>{GS::Loading});
    // The second step shows that Loading is announced once and not again in each frame.
    world.Step(kFrame);
    EXPECT_EQ(Announced(), std::vector<GS>{GS::Loading});
}

TEST_F(GameplayStateTest, TwoRequestsInOneFrameAreStoredAtOnceAndAnnouncedNextFrameInOrder) {
    MakeSetter();
    world.Step(kFrame);
    // Drops the Loading announcement from the setter's creation, leaving just the two requests to
    // compare.
    heard.entries.clear();

    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Win);
    EXPECT_EQ(GameplayStateSetter::State(), GS::Win);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Lose);
    EXPECT_EQ(GameplayStateSetter::State(), GS::Lose);
    EXPECT_TRUE(heard.entries.empty());

    world.Step(kFrame);
    // The stored state already reads Lose while Win is being announced.
    std::vector<Announcements::Entry> expected{{GS::Win, GS::Lose}, {GS::Lose, GS::Lose}};
    EXPECT_EQ(heard.entries, expected);
}

// A request is not compared with the stored state, so listeners have to cope with hearing the same
// state twice running.
TEST_F(GameplayStateTest, RequestingTheStoredStateAnnouncesItAgain) {
    MakeSetter();
    world.Step(kFrame);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Win);
    world.Step(kFrame);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Win);
    world.Step(kFrame);
    EXPECT_EQ(Announced(), (std::vector<GS>{GS::Loading, GS::Win, GS::Win}));
}

// Requests Lose from inside the announcement of Win.
struct ChainedRequester {
    void GameplayStateChangeEventChannelOnOnStateChange(GS state) {
        // Reacts to Win alone, so the chain ends: the announcement of Lose makes no further
        // request.
        if (state == GS::Win) GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Lose);
    }
};

TEST_F(GameplayStateTest, RequestMadeDuringAnAnnouncementIsAnnouncedOneFrameLater) {
    MakeSetter();
    world.Step(kFrame);
    ChainedRequester chain;
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        &chain, &ChainedRequester::GameplayStateChangeEventChannelOnOnStateChange);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Win);
    world.Step(kFrame);
    // The nested request has already stored Lose, but its announcement waits for the next step
    // instead of joining the one under way.
    EXPECT_EQ(Announced(), (std::vector<GS>{GS::Loading, GS::Win}));
    EXPECT_EQ(GameplayStateSetter::State(), GS::Lose);
    world.Step(kFrame);
    EXPECT_EQ(Announced(), (std::vector<GS>{GS::Loading, GS::Win, GS::Lose}));
}

// Storing is the setter's work, not the channel's: with no setter the request is neither stored
// nor announced.
TEST_F(GameplayStateTest, RequestBeforeAnySetterExistsDoesNothing) {
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::InGame);
    world.Step(kFrame);
    EXPECT_EQ(GameplayStateSetter::State(), GS{});
    EXPECT_TRUE(heard.entries.empty());
}

// Setters do not replace each other as handlers. With two made, one InGame request is announced
// twice, although instance points only to the newer one.
TEST_F(GameplayStateTest, EverySetterCreationAddsOneMoreApplicationOfEachRequest) {
    MakeSetter("first");
    GameplayStateSetter& second = MakeSetter("second");
    EXPECT_EQ(GameplayStateSetter::instance.Get(), &second);
    world.Step(kFrame);
    EXPECT_EQ(Announced(), (std::vector<GS>{GS::Loading, GS::Loading}));
    heard.entries.clear();

    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::InGame);
    world.Step(kFrame);
    EXPECT_EQ(Announced(), (std::vector<GS>{GS::InGame, GS::InGame}));
}

TEST_F(GameplayStateTest, SwitchingTheSetterOffLosesThePendingAnnouncementButKeepsTheState) {
    GameplayStateSetter& setter = MakeSetter();
    world.Step(kFrame);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::InGame);
    // Switched off between the request and the step: InGame is stored by then, but its
    // announcement is still pending and is dropped.
    setter.gameObject().SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(Announced(), std::vector<GS>{GS::Loading});
    EXPECT_EQ(GameplayStateSetter::State(), GS::InGame);
}

TEST_F(GameplayStateTest, RequestAfterTheSetterIsDestroyedIsNotHandledAndSaysSo) {
    GameplayStateSetter& setter = MakeSetter();
    world.Step(kFrame);
    world.Destroy(setter.gameObject());
    // This step lets the destruction take effect before the request is made.
    world.Step(kFrame);

    engine::LogCapture log;
    // Keeps the expected warning off the console, while the capture still receives it. The switch
    // is static, so it must be turned back on for the tests that follow.
    engine::Log::SetConsoleEnabled(false);
    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Win);
    engine::Log::SetConsoleEnabled(true);
    world.Step(kFrame);
    // Loading, stored by the destroyed setter, can still be read; the unhandled Win has not
    // replaced it.
    EXPECT_EQ(GameplayStateSetter::State(), GS::Loading);
    EXPECT_EQ(Announced(), std::vector<GS>{GS::Loading});
    EXPECT_TRUE(log.Contains("Win", engine::LogLevel::Warning));
}

// ---- listeners --------------------------------------------------------------

class ProbeListener : public GameplayStateListenerBase {
public:
    void Configure(GS active, bool disable, bool condition = true) {
        activeState = active;
        disableOnUnmatched = disable;
        conditionHolds = condition;
    }
    std::string calls;

protected:
    void OnStateMatched() override { calls += "matched;"; }
    void OnStateUnMatched() override { calls += "unmatched;"; }
    bool IsConditionMet() override {
        // Noted before the answer is given, so the calls string shows whether the condition was
        // asked at all, even when it does not hold.
        calls += "condition;";
        return conditionHolds;
    }

private:
    bool conditionHolds = true;
};

struct MatchCase {
    GS active;
    bool disableOnUnmatched;
    bool condition;
    GS incoming;
    // The hooks called, in order, each ending in a semicolon; an empty string means that none was
    // called.
    const char* expected;
};

// A state matches when all its flags are among the active ones. Only then is the condition asked,
// and if it holds the listener is matched. In the other cases the unmatched hook runs, but only
// with disableOnUnmatched set.
TEST_F(GameplayStateTest, ListenerSortsStatesByItsFlagsAndCondition) {
    const GS startOrGame = GS::Start | GS::InGame;
    // With Start active, an incoming Start|InGame is unmatched because InGame is not covered,
    // while with both active it matches. The empty state has no flag that could be missing, so it
    // matches any active set.
    const MatchCase cases[] = {
        {startOrGame, true, true, GS::Start, "condition;matched;"},
        {startOrGame, true, true, GS::InGame, "condition;matched;"},
        {startOrGame, true, true, GS::Loading, "unmatched;"},
        {startOrGame, true, true, GS::WaitForWin, "unmatched;"},
        {startOrGame, true, true, GS::Win, "unmatched;"},
        {startOrGame, true, true, GS::WaitForLose, "unmatched;"},
        {startOrGame, true, true, GS::Lose, "unmatched;"},
        {startOrGame, false, true, GS::Lose, ""},
        {startOrGame, true, false, GS::Start, "condition;unmatched;"},
        {startOrGame, false, false, GS::Start, "condition;"},
        {startOrGame, true, false, GS::Win, "unmatched;"},
        {startOrGame, true, true, GS::Start | GS::InGame, "condition;matched;"},
        {GS::Start, true, true, GS::Start | GS::InGame, "unmatched;"},
        {GS::Start, true, true, GS{}, "condition;matched;"},
        {GS::Start, true, false, GS{}, "condition;unmatched;"},
    };
    auto& listener = world.CreateGameObject("listener").AddComponent<ProbeListener>();
    for (const MatchCase& c : cases) {
        listener.Configure(c.active, c.disableOnUnmatched, c.condition);
        // One listener serves all cases, so its record has to be emptied before each.
        listener.calls.clear();
        listener.CheckStateChange(c.incoming);
        EXPECT_EQ(listener.calls, c.expected)
            << "active " << GameplayStatesName(c.active) << ", incoming " << GameplayStatesName(c.incoming)
            << ", disableOnUnmatched " << c.disableOnUnmatched << ", condition " << c.condition;
    }
}

TEST_F(GameplayStateTest, ListenerHearsAnnouncementsFromCreationToDestructionOnly) {
    auto& listener = world.CreateGameObject("listener").AddComponent<ProbeListener>();
    listener.Configure(GS::Loading, true);
    MakeSetter();
    EXPECT_EQ(listener.calls, "");
    world.Step(kFrame);
    EXPECT_EQ(listener.calls, "condition;matched;");

    GameplayStateChangeEventChannel::InvokeRequestEvent(GS::Start);
    world.Step(kFrame);
    // The record is not cleared between the steps, so it grows. Start is not among the active
    // flags, so only "unmatched;" is added and the condition is not asked.
    EXPECT_EQ(listener.calls, "condition;matched;unmatched;");

    world.Destroy(listener.gameObject());
    world.Step(kFrame);
    // A destroyed listener must give up its subscription, or the next announcement would call into
    // an object that is gone.
    EXPECT_EQ(GameplayStateChangeEventChannel::OnStateChange.HandlerCount(), 1u); // only the fixture's
}

TEST(GameplayStatesName, NamesSingleFlagsCombinationsAndUnknownBits) {
    EXPECT_EQ(GameplayStatesName(GS::Loading), "Loading");
    EXPECT_EQ(GameplayStatesName(GS::WaitForLose), "WaitForLose");
    EXPECT_EQ(GameplayStatesName(GS::Start | GS::InGame), "Start|InGame");
    EXPECT_EQ(GameplayStatesName(GS{}), "0");
    // 64 is the flag named Lose and 128 has no name, so the known part is written by name and the
    // rest as a number.
    EXPECT_EQ(GameplayStatesName(static_cast<GS>(128 | 64)), "Lose|128");
}

} // namespace
