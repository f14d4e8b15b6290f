/*
 * Checks that World::Instantiate turns a template tree into a live clone: fields copied,
 * references redirected, callbacks run and placement settled. Templates are built in
 * world.TemplateStore(), and the clones are inspected directly or through the shared journal.
 * Cloning relies on ComponentRegistry, so SetUp registers Linker and Recorder before a test body
 * runs. Recorder::journal is a static pointer into the fixture, set and cleared around each test.
 */
#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/EditorEvent.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct Linker : Behaviour {
    float speed = 1.0f;
    Weak<GameObject> inside;
    Weak<GameObject> outside;
    Weak<Linker> peer;
    std::vector<Weak<Transform>> marks;
    EditorEvent<> onClick;
    int clicks = 0;
    // Left out of Describe, so a clone keeps this default: the template sets 5 and its copy still
    // reads 0.
    int notCopied = 0;
    void Click() { ++clicks; }

    static void Describe(TypeBuilder<Linker>& t) {
        t.Field("speed", &Linker::speed)
            .Field("inside", &Linker::inside)
            .Field("outside", &Linker::outside)
            .Field("peer", &Linker::peer)
            .Field("marks", &Linker::marks)
            .Field("onClick", &Linker::onClick)
            .Method("Click", &Linker::Click);
    }
};

class Instantiate : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<Linker>();
        ComponentRegistry::Instance().Register<Recorder>();
        Recorder::journal = &journal;
    }
    // The world is destroyed after TearDown, so callbacks run by its teardown find a null journal
    // and write nothing.
    void TearDown() override { Recorder::journal = nullptr; }

    Journal journal;
    World world;
    Scene& scene = world.CreateScene("s");
};

TEST_F(Instantiate, ReferencesInsideTheTreePointAtTheClones) {
    auto& root = world.CreateGameObjectIn(world.TemplateStore(), "car");
    auto& wheel = world.CreateGameObjectIn(world.TemplateStore(), "wheel");
    wheel.transform().SetParent(&root.transform(), false);
    auto& elsewhere = world.CreateGameObject("elsewhere");
    auto& linker = root.AddComponent<Linker>();
    auto& wheelLinker = wheel.AddComponent<Linker>();
    linker.speed = 7;
    linker.inside = &wheel;
    linker.outside = &elsewhere;
    linker.peer = &wheelLinker;
    linker.marks = {&wheel.transform(), &elsewhere.transform()};
    // The call's target lies inside the tree, so cloning must redirect it as it does peer.
    // Invoking the copy's event then counts on the clone's wheel and leaves the template's at 0.
    linker.onClick.AddPersistentCall(wheelLinker,
                                     *ComponentRegistry::Instance().Find("Linker")->FindMethod("Click"));
    linker.notCopied = 5;

    GameObject* clone = world.Instantiate(root);
    ASSERT_NE(clone, nullptr);
    auto* copy = clone->GetComponent<Linker>();
    GameObject* cloneWheel = &clone->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy->speed, 7);
    EXPECT_EQ(copy->inside.Get(), cloneWheel);
    EXPECT_EQ(copy->outside.Get(), &elsewhere);
    EXPECT_EQ(copy->peer.Get(), cloneWheel->GetComponent<Linker>());
    // List elements are redirected one by one: the first lies in the tree and moves to the clone,
    // the second lies outside and is kept.
    EXPECT_EQ(copy->marks[0].Get(), &cloneWheel->transform());
    EXPECT_EQ(copy->marks[1].Get(), &elsewhere.transform());
    EXPECT_EQ(copy->notCopied, 0);
    copy->onClick.Invoke();
    EXPECT_EQ(cloneWheel->GetComponent<Linker>()->clicks, 1);
    EXPECT_EQ(wheelLinker.clicks, 0);
    EXPECT_EQ(clone->GetScene(), &scene);
}

TEST_F(Instantiate, ActiveCloneHasAwokenAndEnabledEveryComponentBeforeReturning) {
    auto& root = world.CreateGameObjectIn(world.TemplateStore(), "t");
    auto& child = world.CreateGameObjectIn(world.TemplateStore(), "c");
    child.transform().SetParent(&root.transform(), false);
    root.AddComponent<Recorder>("root");
    child.AddComponent<Recorder>("child");
    EXPECT_TRUE(journal.empty()); // templates never run
    world.Instantiate(root);
    // No Step runs here, so Start is absent. The root is enabled before the child awakes, so a
    // parent's OnEnable can't count on its children being awake.
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(Instantiate, PlacementFollowsTheParentOrTheTemplateWorld) {
    auto& templ = world.CreateGameObjectIn(world.TemplateStore(), "t");
    templ.transform().SetLocalPosition({1, 0, 0});
    auto& holder = world.CreateGameObject("holder");
    holder.transform().SetPosition({0, 0, 10});
    // Passing false keeps the local position, so (1, 0, 0) under a holder at (0, 0, 10) lands at
    // (1, 0, 10); true below keeps the world position instead.
    GameObject* local = world.Instantiate(templ, &holder.transform(), false);
    EXPECT_EQ(local->transform().Position(), Vec3(1, 0, 10));
    GameObject* worldKept = world.Instantiate(templ, &holder.transform(), true);
    EXPECT_EQ(worldKept->transform().Position(), Vec3(1, 0, 0));
    GameObject* root = world.Instantiate(templ);
    EXPECT_EQ(root->transform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(root->transform().Parent(), nullptr);
}

TEST_F(Instantiate, UnregisteredComponentIsLeftOutWithAnErrorLine) {
    struct Unknown : Behaviour {};
    auto& templ = world.CreateGameObjectIn(world.TemplateStore(), "t");
    templ.AddComponent<Unknown>();
    LogCapture log;
    // The error is expected, so it is captured and kept off the console; the switch is static and
    // has to be turned back on for later tests.
    Log::SetConsoleEnabled(false);
    GameObject* clone = world.Instantiate(templ);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(clone->Components().size(), 1u); // the Transform only
}

} // namespace
