// Placing the booster: hidden at the start, shown after whole seconds inside the rectangle, and placed
// anew whenever it has been switched off.
#include "game/arena/BoosterSpawnerOnGrid.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/consumables/LifeTimeIncreaser.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BoosterSpawning : public ::testing::Test {
protected:
    // The booster as a scene holds it: a pick-up object that starts switched off.
    GameObject& MakeBooster() {
        GameObject& booster = world.CreateGameObject("Booster");
        booster.SetActive(false);
        booster.AddComponent<SphereCollider>().SetIsTrigger(true);
        booster.AddComponent<LifeTimeIncreaser>().visual =
            &world.CreateGameObject("Visual", &booster.transform());
        return booster;
    }
    BoosterSpawnerOnGrid& MakeSpawner(GameObject* booster) {
        GameObject& object = world.CreateGameObject("BoosterSpawner");
        object.SetActive(false);
        auto& spawner = object.AddComponent<BoosterSpawnerOnGrid>();
        spawner.boundsMin = {5.0f, 5.0f};
        spawner.boundsMax = {35.0f, 35.0f};
        spawner.boosterObject = booster;
        object.SetActive(true);
        return spawner;
    }
    // Steps until the booster is active (at most 10 s); returns the frame count then.
    std::int64_t StepUntilShown(const GameObject& booster) {
        for (int i = 0; i < 600 && !booster.ActiveInHierarchy(); ++i)
            world.Step(kFrame);
        return world.Clock().frameCount;
    }
    static void ExpectInsideTheRectangle(const GameObject& booster) {
        const Vec3 p = booster.transform().Position();
        EXPECT_GE(p.x, 5.0f);
        EXPECT_LE(p.x, 35.0f);
        EXPECT_GE(p.z, 5.0f);
        EXPECT_LE(p.z, 35.0f);
        EXPECT_EQ(p.y, 1.0f);
    }

    testrig::Rig rig{{.physics = true}};
    PhysicsWorld& physics = rig.Physics();
    World& world = rig.World();
    Scene& scene = world.CreateScene("game");
};

TEST_F(BoosterSpawning, TheBoosterIsHiddenThenShownAfterOneToFourWholeSecondsInsideTheRectangle) {
    std::set<std::int64_t> waits;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Random::Default().Seed(seed);
        GameObject& booster = MakeBooster();
        booster.SetActive(true);
        const std::int64_t created = world.Clock().frameCount;
        MakeSpawner(&booster);
        EXPECT_FALSE(booster.ActiveSelf());
        // The first frame starts the routine; it waits one more frame, then whole seconds.
        const std::int64_t shown = StepUntilShown(booster) - (created + 2);
        EXPECT_EQ(shown % 60, 0) << "seed " << seed;
        EXPECT_GE(shown / 60, 1) << "seed " << seed;
        EXPECT_LE(shown / 60, 4) << "seed " << seed;
        waits.insert(shown / 60);
        ExpectInsideTheRectangle(booster);
    }
    EXPECT_GE(waits.size(), 3u);
}

TEST_F(BoosterSpawning, ABoosterSwitchedOffReappearsElsewhereButKeepsItsFirstPlaceAsItsHome) {
    GameObject& booster = MakeBooster();
    MakeSpawner(&booster);
    StepUntilShown(booster);
    const Vec3 first = booster.transform().Position();
    // Its own first activation came from the spawner: its home is the first random point.
    EXPECT_EQ(booster.GetComponent<LifeTimeIncreaser>()->InitialPos(), first);

    world.Step(kFrame);
    booster.SetActive(false);
    const std::int64_t switchedOff = world.Clock().frameCount;
    const std::int64_t wait = StepUntilShown(booster) - (switchedOff + 1);
    EXPECT_EQ(wait % 60, 0);
    EXPECT_GE(wait / 60, 1);
    EXPECT_LE(wait / 60, 4);
    EXPECT_NE(booster.transform().Position(), first);
    ExpectInsideTheRectangle(booster);
    EXPECT_EQ(booster.GetComponent<LifeTimeIncreaser>()->InitialPos(), first);
}

TEST_F(BoosterSpawning, WithoutABoosterObjectItSaysSoAndPlacesNothing) {
    LogCapture log;
    MakeSpawner(nullptr);
    for (int i = 0; i < 300; ++i)
        world.Step(kFrame);
    EXPECT_TRUE(log.Contains("BoosterSpawnerOnGrid on 'BoosterSpawner': no booster object is set",
                             LogLevel::Warning));
}

} // namespace
