/*
 * Checks the order and the lifetime rules of the engine's events: Event, with handlers subscribed
 * in code, ChannelEvent, which is static but keeps its handlers by world, and EditorEvent, with
 * calls bound to components. Handlers append to a shared list, so a test can compare who was
 * called, how often and in what order. Much of it is about changing an event while it is being
 * raised: the raise goes on with the entries it began with, and the change shows in the next one.
 */
#include "engine/core/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EditorEvent.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    // Puts listener and argument into one number: id 2 with value 5 gives 205. The other method
    // records a negative value, so the two cannot be confused.
    void On(int value) { calls->push_back(id * 100 + value); }
    void Other(int value) { calls->push_back(-value); }
};

// A free function has no object to hold a list, so the calls go to a global, which a test must
// clear before it counts them.
std::vector<int> gFreeCalls;
void FreeHandler(int value) {
    gFreeCalls.push_back(value);
}

TEST(Event, DuplicatesAreCalledOncePerEntryInOrder) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Event<int> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{105, 205, 105}));
}

TEST(Event, UnsubscribeRemovesTheLastEqualEntryOnly) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Event<int> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::Other);
    // Leaves a, b, Other. Had the first equal entry gone instead, b would be called before a and
    // the list would start with 201.
    e.Unsubscribe(&a, &Listener::On);
    // An entry is object and method together: b is subscribed, but with On, so nothing matches.
    e.Unsubscribe(&b, &Listener::Other); // not subscribed: nothing happens
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, -1}));
}

TEST(Event, RaisingWithNoHandlerDoesNothing) {
    Event<int> e;
    e.Invoke(3);
    // Removing from an empty event is allowed too.
    e.Unsubscribe(&FreeHandler);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(Event, FreeFunctionsCompareEqual) {
    gFreeCalls.clear();
    Event<int> e;
    e.Subscribe(&FreeHandler);
    e.Subscribe(&FreeHandler);
    // Takes away one of the two equal entries, so the raise calls the function once.
    e.Unsubscribe(&FreeHandler);
    e.Invoke(7);
    EXPECT_EQ(gFreeCalls, (std::vector<int>{7}));
}

// Changes made during a raise count from the next raise on.
struct SelfEditing {
    // Handlers get the event by pointer so that they can change it from inside a raise. The
    // numbers logged are 1 for adding, 2 for removing and 3 for the plain handler.
    Event<int>* event;
    std::vector<int>* calls;
    SelfEditing* partner = nullptr;
    void AddsPartner(int v) {
        calls->push_back(1);
        event->Subscribe(partner, &SelfEditing::Plain);
        (void)v;
    }
    void RemovesPartner(int) {
        calls->push_back(2);
        event->Unsubscribe(partner, &SelfEditing::Plain);
    }
    void Plain(int) { calls->push_back(3); }
};

TEST(Event, HandlersChangedDuringARaiseCountFromTheNextRaise) {
    std::vector<int> calls;
    Event<int> e;
    SelfEditing adder{&e, &calls}, plain{&e, &calls};
    adder.partner = &plain;
    e.Subscribe(&adder, &SelfEditing::AddsPartner);
    e.Invoke(0);
    // plain was added during this raise and is not called in it.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    e.Unsubscribe(&adder, &SelfEditing::AddsPartner);
    SelfEditing remover{&e, &calls};
    remover.partner = &plain;
    // plain stands after remover: removed during the raise, still called in it.
    EXPECT_EQ(e.HandlerCount(), 1u);
    // plain is left over from the first half. It is taken out and added again so that it stands
    // after remover; in front of it, it would be called before the removal and prove nothing.
    e.Unsubscribe(&plain, &SelfEditing::Plain);
    e.Subscribe(&remover, &SelfEditing::RemovesPartner);
    e.Subscribe(&plain, &SelfEditing::Plain);
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    calls.clear();
    // By now plain is gone, and remover's own Unsubscribe finds nothing to remove.
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

struct ObjectListener : Behaviour {
    int calls = 0;
    void On(int) { ++calls; }
};

TEST(Event, HandlersOfDestroyedObjectsAreSkipped) {
    World world;
    world.CreateScene("s");
    auto& go = world.CreateGameObject("l");
    auto& listener = go.AddComponent<ObjectListener>();
    Event<int> e;
    e.Subscribe(&listener, &ObjectListener::On);
    e.Invoke(1);
    EXPECT_EQ(listener.calls, 1);
    world.Destroy(go);
    // Destroy takes effect as the frame ends, so a step is needed before the object is really
    // gone. The listener reference must not be used after this.
    world.Step(1.0f / 60);
    e.Invoke(1); // would touch freed memory without the liveness check
    // The dead entry is skipped but stays in the list, so the count is still 1.
    EXPECT_EQ(e.HandlerCount(), 1u);
}

struct Channel {
    // One static object for the whole program. The handlers it shows are those of the current
    // world, so they do not leak from one world into the next.
    static inline ChannelEvent<int> OnInvoke;
};

TEST(Event, AChannelKeepsOneHandlerListPerWorldAndAFreshWorldStartsWithNone) {
    auto world = std::make_unique<World>();
    // Lands in the first world's list although nothing made that world current by hand, as the
    // count of 1 further down shows.
    Channel::OnInvoke.Subscribe(&FreeHandler);
    World other;
    other.MakeCurrent();
    EXPECT_EQ(Channel::OnInvoke.HandlerCount(), 0u);
    world->MakeCurrent();
    EXPECT_EQ(Channel::OnInvoke.HandlerCount(), 1u);
    // Destroying the current world makes the remaining one current and takes its handler list
    // along.
    world.reset();
    EXPECT_EQ(World::CurrentOrNull(), &other);
    EXPECT_EQ(Channel::OnInvoke.HandlerCount(), 0u);
    World fresh;
    fresh.MakeCurrent();
    EXPECT_EQ(Channel::OnInvoke.HandlerCount(), 0u);
}

} // namespace

// ---- editor-bound events ---------------------------------------------------

namespace {

// A target whose operation, called from an editor-bound event, logs its name and then does what it
// was given to do once (change that event's calls, raise it again).
struct Rebinder : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> once;
    void Call() {
        log->push_back(name);
        // Moved out before it runs, so a raise from inside it that reaches this object again does
        // not run it a second time. Without that, the cases that raise again would recurse without
        // end.
        std::function<void()> todo = std::move(once);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        once = nullptr;
        if (todo) todo();
    }
};

} // namespace

// In each case a's first call makes the change, in the middle of a raise over a and b. The first
// raise must still reach b, and the second must follow the changed list.
TEST(EditorEvent, ARaiseWalksTheCallsAsTheyStoodWhenItBeganAndTheNextSeesTheChange) {
    using Change = void (*)(EditorEvent<int> & event, Rebinder & a, Rebinder & b, const MethodInfo& method);
    struct Case {
        const char* name;
        Change change; // done by a's call in the first raise; the calls are a, b
        std::vector<std::string> firstRaise, secondRaise;
    };
    const Case cases[] = {
        {"adds a call",
         [](EditorEvent<int>& e, Rebinder& a, Rebinder&, const MethodInfo& m) { e.AddPersistentCall(a, m); },
         {"a", "b"},
         {"a", "b", "a"}},
        {"clears the calls",
         [](EditorEvent<int>& e, Rebinder&, Rebinder&, const MethodInfo&) { e.PersistentCalls().clear(); },
         {"a", "b"},
         {}},
        {"raises it again, then changes it",
         [](EditorEvent<int>& e, Rebinder& a, Rebinder&, const MethodInfo& m) {
             // The outer raise has logged a; this one logs a and b, and then the outer goes on to
             // b: a, a, b, b. Erasing the first call and adding a at the end leaves b, a for the
             // second raise.
             e.Invoke(0);
             e.PersistentCalls().erase(e.PersistentCalls().begin());
             e.AddPersistentCall(a, m);
         },
         {"a", "a", "b", "b"},
         {"b", "a"}},
        {"raises it again, which changes it",
         [](EditorEvent<int>& e, Rebinder& a, Rebinder& b, const MethodInfo& m) {
             // Here the change is made by b inside the inner raise, two levels deep. The outer
             // raise still calls its own b afterwards, though the list it came from has been
             // cleared.
             b.once = [&e, &a, &m] {
                 e.PersistentCalls().clear();
                 e.AddPersistentCall(a, m);
             };
             e.Invoke(0);
         },
         {"a", "a", "b", "b"},
         {"a"}},
    };
    MethodInfo method;
    method.name = "Call";
    // The method is described by hand instead of through reflection. The cast holds because all
    // targets bound below are Rebinders, and the argument is ignored.
    method.call = [](Component& target, const CallArgument*) { static_cast<Rebinder&>(target).Call(); };
    for (const Case& c : cases) {
        World world;
        std::vector<std::string> log;
        EditorEvent<int> event;
        auto& a = world.CreateGameObject("a").AddComponent<Rebinder>();
        auto& b = world.CreateGameObject("b").AddComponent<Rebinder>();
        for (auto [target, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
            target->log = &log;
            target->name = name;
            event.AddPersistentCall(*target, method);
        }
        // Set after both calls are bound, so the change works on the full list. It captures locals
        // of this loop pass by reference and is used up by the first raise within it.
        a.once = [&] { c.change(event, a, b, method); };
        event.Invoke(1);
        EXPECT_EQ(log, c.firstRaise) << c.name;
        log.clear();
        event.Invoke(2);
        EXPECT_EQ(log, c.secondRaise) << c.name;
    }
}
