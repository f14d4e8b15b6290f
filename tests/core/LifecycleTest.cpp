/*
 * Steps a World frame by frame and compares the callbacks its components receive with the order
 * expected. Recorder components append to one journal through a static pointer that SetUp aims at
 * the fixture's member, and Take() empties it, so an expectation covers just the calls since the
 * last Take(). Activation takes effect inside the call itself, while Start, the updates and the
 * final destruction wait for Step, which is why many tests check both before and after it.
 */
#include "Recorder.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Shorter than the fixed step of 0.02 s, so the first frame has no FixedUpdate. Frame 2 reaches
// 0.033 s, frame 3 0.05 s and frame 4 0.067 s, passing 0.02, 0.04 and 0.06, so one fixed step
// falls in each of them.
constexpr float kFrame = 1.0f / 60.0f;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::journal = &journal;
        world.CreateScene("main");
    }
    void TearDown() override { Recorder::journal = nullptr; }

    Recorder& Add(GameObject& object, const std::string& tag) { return object.AddComponent<Recorder>(tag); }
    // Empties the member in place, so Recorder::journal stays valid and later calls land in the
    // same vector.
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
    World world;
};

TEST_F(Lifecycle, AddingToActiveObjectRunsAwakeAndOnEnableAtOnceAndStartBeforeFirstUpdate) {
    auto& go = world.CreateGameObject("a");
    Add(go, "a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    world.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Step(kFrame); // 2/60 s: the first fixed step of 0.02 s is due
    EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesAtFirstActivation) {
    auto& go = world.CreateGameObject("a");
    go.SetActive(false);
    Add(go, "a");
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    go.SetActive(false);
    go.SetActive(true);
    // Awake is not repeated: a second activation brings OnEnable alone.
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, ActivationPropagatesParentFirstAndSkipsChildrenSwitchedOff) {
    auto& parent = world.CreateGameObject("p");
    auto& child = world.CreateGameObject("c", &parent.transform());
    auto& off = world.CreateGameObject("o", &parent.transform());
    off.SetActive(false);
    Add(parent, "p");
    Add(child, "c");
    Add(off, "o");
    Take();
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"p.OnEnable", "c.OnEnable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
    auto& go = world.CreateGameObject("a");
    go.SetActive(false);
    auto& r = Add(go, "a");
    r.SetEnabled(false);
    go.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake"}));
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    world.Step(kFrame);
    // OnEnable was noted inside SetEnabled. The rest comes from the world's second frame, where a
    // fixed step is due, and Start precedes even that FixedUpdate.
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    r.SetEnabled(false);
    world.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));
}

// A spare made switched on and switched off again before its first frame starts in the frame it is
// switched on again, however many frames later, before its first Update, and once.
TEST_F(Lifecycle, ComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnAgain) {
    auto& spare = world.CreateGameObject("spare");
    Add(spare, "s");
    spare.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"s.Awake", "s.OnEnable", "s.OnDisable"}));
    auto& other = world.CreateGameObject("other");
    Add(other, "o");
    for (int frame = 0; frame < 4; ++frame)
        world.Step(kFrame);
    Take();
    auto spareOnly = [](const Journal& all) {
        Journal kept;
        for (const std::string& entry : all)
            if (entry.rfind("s.", 0) == 0 && entry != "s.FixedUpdate") kept.push_back(entry);
        return kept;
    };
    spare.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(spareOnly(Take()), (Journal{"s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
    spare.SetActive(false);
    spare.SetActive(true);
    world.Step(kFrame);
    // Switching off and on after the first Start brings OnEnable again but no second Start.
    EXPECT_EQ(spareOnly(Take()), (Journal{"s.OnDisable", "s.OnEnable", "s.Update", "s.LateUpdate"}));
}

// Starts follow the order the components were first switched on in, whatever order they are switched
// on again in. One switched on by a Start starts in the same pass when its place comes later, and in
// the next frame's when the pass has already gone by its place.
TEST_F(Lifecycle, StartsRunInTheOrderOfTheFirstSwitchOn) {
    struct SwitchOnAtStart : Recorder {
        using Recorder::Recorder;
        std::vector<GameObject*> targets;
        void Start() override {
            Recorder::Start();
            for (GameObject* target : targets)
                target->SetActive(true);
        }
    };
    // Each switched on once and off again before its first frame, which gives it its place.
    auto spare = [&](const char* name, const char* tag) -> GameObject& {
        auto& object = world.CreateGameObject(name);
        Add(object, tag);
        object.SetActive(false);
        return object;
    };
    auto& behind = spare("behind", "b");
    auto& early = spare("early", "e");
    auto& late = spare("late", "l");
    auto& starter = world.CreateGameObject("starter");
    starter.SetActive(false);
    auto& switcher = starter.AddComponent<SwitchOnAtStart>("s");
    auto& after = world.CreateGameObject("after"); // first switched on by the starter's Start
    after.SetActive(false);
    Add(after, "a");
    // The first target has no place yet and will get one after the starter; the second took its
    // place before all the others.
    switcher.targets = {&after, &behind};
    Take();

    late.SetActive(true);
    early.SetActive(true);
    starter.SetActive(true);
    auto starts = [](const Journal& all) {
        Journal kept;
        // The length is tested first because size() is unsigned and size() - 6 would wrap on a
        // shorter entry.
        for (const std::string& entry : all)
            if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ".Start") == 0) kept.push_back(entry);
        return kept;
    };
    // Places run b, e, l, s: the first three from spare(), s from the activation just above. The
    // pass gives e, l and s. The Start of s then switches on a, placed last and so still ahead,
    // and b, already passed, which waits for the next frame.
    world.Step(kFrame);
    EXPECT_EQ(starts(Take()), (Journal{"e.Start", "l.Start", "s.Start", "a.Start"}));
    world.Step(kFrame);
    EXPECT_EQ(starts(Take()), (Journal{"b.Start"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& parent = world.CreateGameObject("p");
    auto& child = world.CreateGameObject("c", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    world.Step(kFrame);
    Take();
    Weak<GameObject> weakChild = &child;

    struct Killer : Behaviour {
        // Weak, so that once the target is gone Get() gives null and later updates do nothing.
        Weak<GameObject> target;
        void Update() override {
            if (auto* t = target.Get()) gameObject().GetWorld().Destroy(*t);
        }
    };
    auto& killerObject = world.CreateGameObject("k");
    killerObject.AddComponent<Killer>().target = &parent;
    world.Step(kFrame);
    // Destroy is called during Update, yet the frame is not cut short: both LateUpdates still run.
    // OnDisable then goes through the whole tree before the first OnDestroy.
    EXPECT_EQ(Take(), (Journal{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                               "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(world.ActiveScene()->Roots().size(), 1u);
}

TEST_F(Lifecycle, ObjectNeverActivatedIsDestroyedWithoutCallbacks) {
    auto& go = world.CreateGameObject("a");
    go.SetActive(false);
    Add(go, "a");
    world.Destroy(go);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    auto& go = world.CreateGameObject("a");
    auto& r = Add(go, "a");
    Weak<Recorder> weak = &r;
    Take();
    world.Destroy(r);
    world.Step(kFrame);
    // Destroyed before its first frame, the component still gets Start and both updates in it, as
    // removal waits for the frame's end.
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(weak);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

// A final type is looked up by its exact type, any other through dynamic_cast: both find the first
// live one in component order, and neither a destroyed one nor one of another type.
class Sealed final : public Component {
public:
    explicit Sealed(int id_) : id(id_) {}
    int id;
};

TEST_F(Lifecycle, ComponentLookUpFindsTheFirstLiveOneOfAFinalTypeOrABase) {
    auto& go = world.CreateGameObject("a");
    EXPECT_EQ(go.GetComponent<Sealed>(), nullptr);
    Add(go, "r");
    auto& first = go.AddComponent<Sealed>(1);
    go.AddComponent<Sealed>(2);
    EXPECT_EQ(go.GetComponent<Sealed>(), &first);
    EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
    EXPECT_EQ(go.GetComponent<Behaviour>(), go.GetComponent<Recorder>());
    world.Destroy(first);
    world.Step(kFrame);
    ASSERT_NE(go.GetComponent<Sealed>(), nullptr);
    EXPECT_EQ(go.GetComponent<Sealed>()->id, 2);
}

TEST_F(Lifecycle, DestroyingChildThenParentInOneFrameFreesEachOnce) {
    auto& parent = world.CreateGameObject("p");
    auto& child = world.CreateGameObject("c", &parent.transform());
    Add(child, "c");
    Take();
    // Taken once everything exists, so the difference counts just what the frame frees. The child
    // is due for destruction twice, by its own call and as part of its parent, and must be counted
    // once.
    std::uint32_t before = Object::LiveCount();
    world.Destroy(child);
    world.Destroy(parent);
    world.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"c.Start", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
    // Two objects, their transforms and the recorder are gone.
    EXPECT_EQ(Object::LiveCount(), before - 5);
}

TEST_F(Lifecycle, UnloadingASceneDestroysItsObjectsAndItsHandleReadsNone) {
    Scene& extra = world.CreateScene("extra");
    Weak<Scene> handle = &extra;
    auto& go = world.CreateGameObjectIn(extra, "a");
    Add(go, "a");
    Take();
    world.UnloadScene(extra);
    // The reference can still be read here because the scene object itself lasts until the next
    // Step; after that, ask the weak handle instead.
    EXPECT_FALSE(extra.IsLoaded());
    EXPECT_EQ(world.LoadedSceneCount(), 1);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"})); // stops at once
    world.Step(kFrame);                          // and goes at the frame's end
    EXPECT_EQ(Take(), (Journal{"a.OnDestroy"}));
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, ComponentLookupsFollowHierarchyOrder) {
    auto& root = world.CreateGameObject("root");
    auto& a = world.CreateGameObject("a", &root.transform());
    auto& a1 = world.CreateGameObject("a1", &a.transform());
    auto& b = world.CreateGameObject("b", &root.transform());
    auto& deep = Add(a1, "deep");
    auto& onB = Add(b, "b");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep); // depth first
    a.SetActive(false);
    // Switching off a hides a1 below it too, so the search moves on to b; passing true includes
    // inactive objects.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onB);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);
    auto& onRoot = Add(root, "root");
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &onB);
    EXPECT_EQ(world.CreateGameObject("x", &b.transform()).GetComponentInParent<Recorder>(), &onB);
    std::vector<Recorder*> all;
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all, (std::vector<Recorder*>{&onRoot, &deep, &onB}));
    EXPECT_EQ(world.FindFirstObjectOfType<Recorder>(), &onRoot);
}

// The frame order: a subsystem and a component journal each phase.
struct PhaseProbe : Subsystem {
    Journal* journal;
    explicit PhaseProbe(Journal* j) : journal(j) {}
    void OnInput() override { journal->push_back("input"); }
    void OnCompletions() override { journal->push_back("completions"); }
    void OnPhysicsStep(float) override { journal->push_back("physics"); }
    void OnContacts() override { journal->push_back("contacts"); }
    void OnTweens() override { journal->push_back("tweens"); }
    void OnRender() override { journal->push_back("render"); }
};

struct RoutineProbe : Recorder {
    void Start() override {
        Note("Start");
        // Both routines wait before their first note, so starting them adds nothing to the
        // journal. Their loops have no end and stop with the owner.
        StartRoutine(PerFrame());
        StartRoutine(PerStep());
    }
    Routine PerFrame() {
        for (;;) {
            co_await NextFrame{};
            Note("routine");
        }
    }
    Routine PerStep() {
        for (;;) {
            co_await WaitForFixedUpdate{};
            Note("stepRoutine");
        }
    }
};

TEST_F(Lifecycle, FrameRunsItsPhasesInOrder) {
    PhaseProbe probe(&journal);
    world.AddSubsystem(&probe);
    auto& go = world.CreateGameObject("a");
    // The default constructor leaves the tag at "r", so Awake and OnEnable are noted under that
    // name and dropped by Take() before the tag matters.
    go.AddComponent<RoutineProbe>().tag = "a";
    Take();
    world.Step(kFrame);
    world.Step(kFrame);
    // Frame 1 has no fixed step and no routine entry, as a NextFrame wait begun in Start resumes a
    // frame later. In frame 2 the step routine follows physics and contacts, and the frame routine
    // follows Update.
    EXPECT_EQ(Take(),
              (Journal{"input", "completions", "a.Start", "a.Update", "tweens", "a.LateUpdate", "render",
                       "input", "completions", "a.FixedUpdate", "physics", "contacts", "a.stepRoutine",
                       "a.Update", "a.routine", "tweens", "a.LateUpdate", "render"}));
    world.Destroy(go);
    world.Step(kFrame);
    Journal last = Take();
    // Gives an entry's index, or last.size() when it is missing, so a lost LateUpdate or OnDestroy
    // fails the comparison that has it on the left.
    auto at = [&](const char* what) { return std::find(last.begin(), last.end(), what) - last.begin(); };
    EXPECT_LT(at("a.LateUpdate"), at("a.OnDestroy"));
    EXPECT_LT(at("a.OnDestroy"), at("render"));
    // The probe is a local and the world outlives it, so the pointer has to be taken back before
    // the test returns.
    world.RemoveSubsystem(&probe);
}

TEST_F(Lifecycle, FrameTimeIsCappedScaledAndReadsTheFixedStepInsideFixedUpdate) {
    struct TimeProbe : Behaviour {
        float inFixed = 0, inUpdate = 0;
        void FixedUpdate() override { inFixed = Time::DeltaTime(); }
        void Update() override { inUpdate = Time::DeltaTime(); }
    };
    auto& probe = world.CreateGameObject("t").AddComponent<TimeProbe>();
    // One second is cut to kMaximumDeltaTime, which the last line shows to be 1/3 s; the scale
    // then turns 0.1 s into 0.05 s. The cap applies to game time too, so the sum is about 0.383 s
    // and not 1.05 s.
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(probe.inUpdate, Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(probe.inFixed, 0.02f);
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(probe.inUpdate, 0.05f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_NEAR(Time::GameTime(), 1.0f / 3.0f + 0.05f, 1e-5f);
}

TEST_F(Lifecycle, SkippedUpdatesResumeAtTheirTimeOrOnReactivationInTheirOldPlace) {
    auto updates = [&] {
        Journal only;
        // The leading dot is part of the match, so LateUpdate and FixedUpdate entries don't pass.
        for (const std::string& line : Take())
            if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0) only.push_back(line);
        return only;
    };
    auto& first = world.CreateGameObject("a");
    Add(first, "a");
    auto& sleeper = world.CreateGameObject("b");
    auto& b = Add(sleeper, "b");
    Add(world.CreateGameObject("c"), "c");
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"a.Update", "b.Update", "c.Update"}));

    // The clock stands at frame 1, so the wait ends at 4.5 frames: frames 2, 3 and 4 skip b and
    // frame 5 runs it. The half frame keeps the limit away from a frame's exact time, where
    // rounding could decide.
    b.SkipUpdatesUntil(world.Clock().time + 3.5 * kFrame);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"a.Update", "c.Update", "a.Update", "c.Update"}));
    world.Destroy(first); // the pass closes up behind a destroyed component; b keeps its wait
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"a.Update", "c.Update"}));
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"b.Update", "c.Update"}));

    b.SkipUpdatesUntil(world.Clock().time + 100.0);
    sleeper.SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"c.Update"}));
    // Reactivation cancels the wait of 100 s, and b still updates ahead of c, so its place in the
    // order is kept.
    sleeper.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"b.Update", "c.Update"}));

    b.SkipUpdatesUntil(world.Clock().time + 100.0);
    b.SkipUpdatesUntil(0.0); // a time already passed
    world.Step(kFrame);
    EXPECT_EQ(updates(), (Journal{"b.Update", "c.Update"}));
}

TEST(Weak, ReadsNoneOnceTheTargetIsDestroyed) {
    World world;
    world.CreateScene("s");
    auto& go = world.CreateGameObject("a");
    Weak<GameObject> weak = &go;
    // A handle to a part of the object follows the same rule, as the transform goes with its
    // object.
    Weak<Transform> weakTransform = &go.transform();
    EXPECT_EQ(weak.Get(), &go);
    world.Destroy(go);
    EXPECT_TRUE(weak); // still there until the frame ends
    world.Step(kFrame);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakTransform);
    EXPECT_TRUE(weak == Weak<GameObject>()); // a destroyed object equals none
    // A new object reusing the slot is not mistaken for the old one.
    auto& other = world.CreateGameObject("b");
    EXPECT_FALSE(weak);
    EXPECT_TRUE(Weak<GameObject>(&other));
}

} // namespace
