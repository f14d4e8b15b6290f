// The camera target setter points its virtual camera at each car the spawner announces.
#include "game/camera/PlayerCameraTargetSetter.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cars/PlayerSpawner.h"
#include "game/common/CharacterDeathEventTrigger.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Each test builds its own world, but the spawner's announcement event is static and shared by the
// whole process. A setter that stayed subscribed after its world was gone would disturb the
// handler counts checked below.
class PlayerCameraTargetSetterTest : public ::testing::Test {
protected:
    PlayerCameraTargetSetterTest() {
        Log::SetConsoleEnabled(false);
        world.CreateScene("game");
    }
    // The console switch is also process-wide, so it is put back for whatever runs next.
    ~PlayerCameraTargetSetterTest() override { Log::SetConsoleEnabled(true); }

    World world;
};

TEST_F(PlayerCameraTargetSetterTest, EachAnnouncedCarBecomesFollowAndLookAtTarget) {
    GameObject& rig = world.CreateGameObject("chase");
    // The camera goes on before the setter, because the setter looks for it as it is added.
    auto& camera = rig.AddComponent<VirtualCamera>();
    rig.AddComponent<PlayerCameraTargetSetter>();
    Transform& first = world.CreateGameObject("player").transform();
    Transform& second = world.CreateGameObject("ai").transform();

    // No spawner exists here. The static event is raised by hand, and the targets are checked
    // without a frame in between, so the setter must react inside the call.
    PlayerSpawner::OnPlayerSpawned.Invoke(&first);
    EXPECT_EQ(camera.Follow(), &first);
    EXPECT_EQ(camera.LookAt(), &first);
    PlayerSpawner::OnPlayerSpawned.Invoke(&second);
    EXPECT_EQ(camera.Follow(), &second);
    EXPECT_EQ(camera.LookAt(), &second);
}

// A car falling off the floor would take the camera down with it: once the followed car dies the
// camera lets it go and stays where it is. Only the car it follows counts.
TEST_F(PlayerCameraTargetSetterTest, WhenTheFollowedCarDiesTheCameraLetsItGoAndHoldsItsView) {
    GameObject& rig = world.CreateGameObject("chase");
    auto& camera = rig.AddComponent<VirtualCamera>();
    rig.AddComponent<PlayerCameraTargetSetter>();
    GameObject& first = world.CreateGameObject("first");
    auto& firstDeath = first.AddComponent<CharacterDeathEventTrigger>();
    GameObject& second = world.CreateGameObject("second");
    auto& secondDeath = second.AddComponent<CharacterDeathEventTrigger>();

    PlayerSpawner::OnPlayerSpawned.Invoke(&first.transform());
    PlayerSpawner::OnPlayerSpawned.Invoke(&second.transform());
    firstDeath.OnDeath.Invoke(false); // no longer followed
    EXPECT_EQ(camera.Follow(), &second.transform());
    // One frame with the second car as target comes before the view is recorded, so the comparison
    // starts from a camera that has already run.
    world.Step(0.02f);
    const Vec3 held = rig.transform().Position();
    secondDeath.OnDeath.Invoke(true);
    EXPECT_EQ(camera.Follow(), nullptr);
    EXPECT_EQ(camera.LookAt(), nullptr);
    // Dropping the dead car 20 units would move the rig if the camera still followed it.
    second.transform().SetPosition({0.0f, -20.0f, 0.0f});
    world.Step(0.02f);
    EXPECT_EQ(rig.transform().Position(), held);
    // The sum is zero only if the setter has left both cars, the one it was moved off and the one
    // that died.
    EXPECT_EQ(firstDeath.OnDeath.HandlerCount() + secondDeath.OnDeath.HandlerCount(), 0u);
}

TEST_F(PlayerCameraTargetSetterTest, ADestroyedSetterNoLongerListens) {
    GameObject& rig = world.CreateGameObject("chase");
    rig.AddComponent<VirtualCamera>();
    rig.AddComponent<PlayerCameraTargetSetter>();
    EXPECT_EQ(PlayerSpawner::OnPlayerSpawned.HandlerCount(), 1u);
    // Destruction takes effect at the end of a frame, so the count is read only after a step.
    world.Destroy(rig);
    world.Step(0.02f);
    EXPECT_EQ(PlayerSpawner::OnPlayerSpawned.HandlerCount(), 0u);
}

TEST_F(PlayerCameraTargetSetterTest, WithoutAVirtualCameraItWarnsAndAnAnnouncementDoesNothing) {
    // The capture must exist before the component is added, since the warning comes during the add
    // itself.
    LogCapture log;
    world.CreateGameObject("no camera").AddComponent<PlayerCameraTargetSetter>();
    EXPECT_TRUE(log.Contains("no VirtualCamera", LogLevel::Warning));
    Transform& car = world.CreateGameObject("player").transform();
    PlayerSpawner::OnPlayerSpawned.Invoke(&car);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
