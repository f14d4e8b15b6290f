// Two Worlds side by side in one process, as two tests or a tuning run have them: each World's
// components see that World's clock, input, store, physics, random stream and enabled lists, and
// nothing done in one is seen from the other.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/EnabledList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/PreferenceStore.h"
#include "tests/support/TestRig.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What a component reads through the static facades in its frame.
class Probe final : public engine::Behaviour {
public:
    void Update() override {
        frames = engine::Time::FrameCount();
        held = engine::Input::PointerHeld();
        level = engine::PreferenceStore::Current().GetInt("Level", 0);
        groundBelow = engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
        draw = engine::Random::Default().NextUInt();
    }
    std::int64_t frames = 0;
    bool held = false;
    int level = 0;
    bool groundBelow = false;
    std::uint32_t draw = 0;
};

// One World with the services the host gives it (the store in memory), from a runtime of its own.
struct Side {
    Side() {
        world.CreateScene("main");
        probe = &world.CreateGameObject("probe").AddComponent<Probe>();
    }
    testrig::Rig rig{{.input = true, .physics = true, .preferences = true}};
    engine::PreferenceStore& store = rig.Preferences();
    engine::InputSystem& input = rig.Input();
    engine::World& world = rig.World();
    Probe* probe = nullptr;
};

TEST(TwoWorlds, ShareNoServiceListClockOrState) {
    Side a;
    Side b;
    a.store.SetInt("Level", 4);
    a.world.CreateGameObject("ground").AddComponent<engine::BoxCollider>();
    a.world.CreateGameObject("mesh").AddComponent<engine::MeshRenderer>();
    a.input.PointerDown(10.0f, 10.0f);

    for (int i = 0; i < 3; ++i)
        a.world.Step(kFrame);
    b.world.Step(kFrame);

    EXPECT_EQ(a.probe->frames, 3);
    EXPECT_EQ(b.probe->frames, 1);
    EXPECT_TRUE(a.probe->held);
    EXPECT_FALSE(b.probe->held);
    EXPECT_EQ(a.probe->level, 4);
    EXPECT_EQ(b.probe->level, 0);
    EXPECT_TRUE(a.probe->groundBelow);
    EXPECT_FALSE(b.probe->groundBelow);
    // Each World draws its own stream from the default seed: b's first draw is a fresh one.
    EXPECT_EQ(b.probe->draw, engine::Random().NextUInt());
    EXPECT_EQ(engine::EnabledList<engine::MeshRenderer>::Of(a.world).size(), 1u);
    EXPECT_TRUE(engine::EnabledList<engine::MeshRenderer>::Of(b.world).empty());
}

// A service that goes before its World leaves it: the World falls back to its own idle one.
TEST(TwoWorlds, AServiceThatGoesFirstLeavesItsWorld) {
    engine::World world;
    {
        engine::InputSystem input;
        world.AddService(input);
        EXPECT_EQ(&engine::InputSystem::Current(), &input);
        EXPECT_EQ(world.Service<engine::InputSystem>(), &input);
    }
    EXPECT_EQ(world.Service<engine::InputSystem>(), nullptr);
    EXPECT_FALSE(engine::Input::PointerHeld());
    world.Step(kFrame); // the gone system's frame hook is no longer called
}

} // namespace
