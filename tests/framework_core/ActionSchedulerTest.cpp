/*
 * Checks how a scheduler keeps one action current: it finds a component by type, deactivates the
 * old action, activates the new one and reports the change. Actions and the change recorder write
 * into one shared journal, so a single comparison covers both the calls and their order. SetUp
 * clears the journal and builds a scheduler without actions; each test adds the ones it needs, on
 * the same object or on a child.
 */
#include "engine/core/World.h"
#include "framework/core/actions/ActionSchedulerBase.h"
#include "framework/core/actions/IAction.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace TolvaneFramework::Core::Actions;
using TolvaneFramework::Core::Core::IActivatiableBase;

namespace {

// Global so that components and the recorder can write to it without being handed a pointer. It
// outlives each test, hence the clearing in SetUp.
std::vector<std::string> gJournal;

class JournalAction : public engine::Behaviour, public IAction<> {
public:
    std::string tag = "?";
    bool rapid = false;
    bool active = false;

    // Decides whether the action may be started again while it is current; tests change the field
    // between starts.
    bool RapidlyActivable() const override { return rapid; }
    bool IsActive() const override { return active; }
    void Deactivate() override {
        active = false;
        gJournal.push_back(tag + ".Deactivate");
    }
    void Activate() override {
        active = true;
        gJournal.push_back(tag + ".Activate");
    }
};
// A and B differ in type alone, which is what StartAction chooses by. The tag tells apart several
// actions of one type.
class ActionA : public JournalAction {};
class ActionB : public JournalAction {};
class NotAnAction : public engine::Behaviour {};

// Takes a number; writes into it to show the caller's value is not touched.
class CountAction : public engine::Behaviour, public IAction<int> {
public:
    bool RapidlyActivable() const override { return false; }
    bool IsActive() const override { return false; }
    void Deactivate() override { gJournal.push_back("count.Deactivate"); }
    // The reference is to the scheduler's copy of the datum, so the -1 must not reach the caller.
    void Activate(int& count) override {
        gJournal.push_back("count.Activate(" + std::to_string(count) + ")");
        count = -1;
    }
};

class TestScheduler : public ActionSchedulerBase {};

// Turns an action into journal text: none for null, the tag for a JournalAction, and other for the
// rest, such as CountAction.
std::string Describe(IActivatiableBase* action) {
    if (!action) return "none";
    if (auto* journal = dynamic_cast<JournalAction*>(action)) return journal->tag;
    return "other";
}

struct ChangeRecorder {
    void OnCurrentActionChange(IActivatiableBase* action) {
        gJournal.push_back("report " + Describe(action));
    }
};

class ActionSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJournal.clear();
        // The scene comes first so that the objects created afterwards have one to go into.
        world.CreateScene("s");
        engine::GameObject& root = world.CreateGameObject("scheduler");
        scheduler = &root.AddComponent<TestScheduler>();
        scheduler->OnCurrentActionChange.Subscribe(&recorder, &ChangeRecorder::OnCurrentActionChange);
    }
    // Adds an action to the scheduler's own object, or to a new child object when a child name is
    // given. The tag is set after AddComponent, so anything written earlier would carry "?".
    template <class T> T& AddAction(const char* tag, bool rapid = false, const char* child = nullptr) {
        engine::GameObject& host =
            child ? world.CreateGameObject(child, &scheduler->transform()) : scheduler->gameObject();
        T& action = host.AddComponent<T>();
        action.tag = tag;
        action.rapid = rapid;
        return action;
    }

    engine::World world;
    TestScheduler* scheduler = nullptr;
    ChangeRecorder recorder;
};

using Journal = std::vector<std::string>;

TEST_F(ActionSchedulerTest, StartingAnotherKindDeactivatesTheOldBeforeActivatingTheNew) {
    ActionA& a = AddAction<ActionA>("A");
    ActionB& b = AddAction<ActionB>("B", false, "child");
    EXPECT_EQ(scheduler->CurrentAction(), nullptr);

    EXPECT_TRUE(scheduler->StartAction<ActionA>());
    EXPECT_EQ(scheduler->CurrentAction(), static_cast<IActivatiableBase*>(&a));
    EXPECT_TRUE(scheduler->StartAction<ActionB>());
    EXPECT_EQ(scheduler->CurrentAction(), static_cast<IActivatiableBase*>(&b));
    // A is deactivated before B is activated, and the report follows the activation, so a listener
    // is told of an action that is already running.
    EXPECT_EQ(gJournal, (Journal{"A.Activate", "report A", "A.Deactivate", "B.Activate", "report B"}));
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(b.active);
}

TEST_F(ActionSchedulerTest, RestartingTheCurrentKindIsRefusedUnlessRapidlyActivable) {
    ActionA& a = AddAction<ActionA>("A", false);
    scheduler->StartAction<ActionA>();
    gJournal.clear();
    // False means refused: no call is made on the action, nothing is reported and A stays active.
    EXPECT_FALSE(scheduler->StartAction<ActionA>());
    EXPECT_TRUE(gJournal.empty());
    EXPECT_TRUE(a.active);

    a.rapid = true;
    EXPECT_TRUE(scheduler->StartAction<ActionA>());
    // An allowed restart goes through the full cycle, with Deactivate first, although old and new
    // are the same object.
    EXPECT_EQ(gJournal, (Journal{"A.Deactivate", "A.Activate", "report A"}));
    EXPECT_EQ(scheduler->CurrentAction(), static_cast<IActivatiableBase*>(&a));
}

TEST_F(ActionSchedulerTest, StartingAKindThatIsNotFoundLeavesNoCurrentActionAndReportsNone) {
    AddAction<ActionA>("A");
    scheduler->gameObject().AddComponent<NotAnAction>();
    scheduler->StartAction<ActionA>();
    gJournal.clear();

    // True does not mean that an action is running. The start was accepted, so A was deactivated
    // before the search came up empty.
    EXPECT_TRUE(scheduler->StartAction<ActionB>()); // no such component
    EXPECT_EQ(gJournal, (Journal{"A.Deactivate", "report none"}));
    EXPECT_EQ(scheduler->CurrentAction(), nullptr);

    gJournal.clear();
    EXPECT_TRUE(scheduler->StartAction<NotAnAction>()); // found, but no action
    // Nothing was current any more, so there is no Deactivate line, just the report.
    EXPECT_EQ(gJournal, Journal{"report none"});
}

TEST_F(ActionSchedulerTest, LooksOnItsOwnObjectFirstThenActiveChildrenOnly) {
    // Created before the active child, so a search that ignored the active state would meet it
    // first.
    AddAction<ActionA>("A hidden", false, "hidden").gameObject().SetActive(false);
    AddAction<ActionA>("A child", false, "child");
    scheduler->StartAction<ActionA>();
    EXPECT_EQ(Describe(scheduler->CurrentAction()), "A child");

    AddAction<ActionA>("A own");
    // Needed because A child is current and of the same kind: without the stop, the next start
    // would be refused and the new action never found.
    scheduler->StopActiveAction();
    scheduler->StartAction<ActionA>();
    EXPECT_EQ(Describe(scheduler->CurrentAction()), "A own");
}

TEST_F(ActionSchedulerTest, StopDeactivatesAndReportsNoneOnlyWhenSomethingIsCurrent) {
    AddAction<ActionA>("A");
    scheduler->StopActiveAction();
    EXPECT_TRUE(gJournal.empty());

    scheduler->StartAction<ActionA>();
    scheduler->StopActiveAction();
    // A second stop finds nothing current and must add no line, so the journal below holds one
    // report of none.
    scheduler->StopActiveAction();
    EXPECT_EQ(gJournal, (Journal{"A.Activate", "report A", "A.Deactivate", "report none"}));
    EXPECT_EQ(scheduler->CurrentAction(), nullptr);
}

TEST_F(ActionSchedulerTest, ActionWithDataGetsItsOwnCopyOfTheDatum) {
    CountAction& count = scheduler->gameObject().AddComponent<CountAction>();
    int datum = 7;
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((scheduler->StartAction<CountAction, int>(datum)));
    EXPECT_EQ(datum, 7);
    EXPECT_EQ(scheduler->CurrentAction(), static_cast<IActivatiableBase*>(&count));
    EXPECT_FALSE((scheduler->StartAction<CountAction, int>(8))); // current, not rapidly activable
    // There is no line for the 8: the refusal came before Activate.
    EXPECT_EQ(gJournal, (Journal{"count.Activate(7)", "report other"}));
}

TEST_F(ActionSchedulerTest, DestroyedCurrentActionReadsAsNone) {
    ActionA& a = AddAction<ActionA>("A", false, "child");
    AddAction<ActionB>("B");
    scheduler->StartAction<ActionA>();
    world.Destroy(a.gameObject());
    world.Step(1.0f / 60.0f);
    // The scheduler was not told to stop, yet the destroyed action must read as null instead of a
    // stale pointer.
    EXPECT_EQ(scheduler->CurrentAction(), nullptr);
    gJournal.clear();
    EXPECT_TRUE(scheduler->StartAction<ActionB>());
    // No A.Deactivate comes first: a destroyed action must not be called when the next one starts.
    EXPECT_EQ(gJournal, (Journal{"B.Activate", "report B"}));
}

} // namespace
