// The boot sequence: SDK first, then the asset system, the persistent scene alone, and the first
// game scene beside it behind the curtain.
#include "engine/core/Time.h"
#include "engine/services/PublishingSdk.h"
#include "framework/core/boot/FirstSceneRequester.h"
#include "framework/core/boot/Initializer.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoadRequestEventChannel.h"
#include "tests/framework_core/AssetsDirFixture.h"

#include <gmock/gmock.h>

namespace TolvaneFramework::Core::Core {
namespace {

using SceneManagement::SceneLoadRequestEventChannel;
using ::testing::ElementsAre;
using SceneLoadData = SceneLoadRequestEventChannel::SceneLoadData;

struct Requests {
    std::vector<SceneLoadData> heard;
    void SceneLoadRequestEventChannelOnOnInvoke(SceneLoadData sld) { heard.push_back(sld); }
};

class BootTest : public Testing::AssetsDirFixture {
protected:
    // The SDK ticked by the test itself, so each test decides whether and when readiness comes.
    BootTest() : AssetsDirFixture({.sdk = true, .sdkTickedByTest = true}) {
        sdk.SetCallObserver(
            [this](const std::string& call, std::optional<int64_t>) { sdkCalls.push_back(call); });
        WriteScene("Boot", R"([{"id": 1, "name": "Boot", "components": [
            {"type": "Initializer", "fields": {"_assetReference": "Persistent"}}, {"type": "RenderingSetter"}]}])");
        WriteScene("Persistent", R"([
            {"id": 1, "name": "Services", "components": [{"type": "SceneLoader"}]},
            {"id": 2, "name": "FirstScene", "components": [{"type": "FirstSceneRequester", "fields": {"sceneReference": "Game"}}]}])");
        WriteScene("Game", R"([{"id": 1, "name": "Level"}])");
        SceneLoadRequestEventChannel::OnInvoke.Subscribe(&requests,
                                                         &Requests::SceneLoadRequestEventChannelOnOnInvoke);
    }

    // One frame as the host runs it: the SDK's tick, then the world's frame.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            sdk.Tick();
            Step();
        }
    }
    bool HasRoot(const std::string& name) const {
        for (engine::Scene* scene : world->LoadedScenes())
            for (engine::GameObject* root : scene->Roots())
                if (root->Name() == name && !root->IsDestroyed()) return true;
        return false;
    }

    engine::PublishingSdk& sdk = rig->Sdk();
    std::vector<std::string> sdkCalls;
    Requests requests;
};

TEST_F(BootTest, BootLoadsThePersistentSceneAloneThenTheFirstGameSceneBesideItBehindTheCurtain) {
    assets->LoadSceneAsync("Boot", engine::LoadSceneMode::Single);
    Frame(); // the boot scene opens: the SDK is initialised
    EXPECT_THAT(SceneNames(), ElementsAre("Boot"));
    EXPECT_THAT(sdkCalls, ElementsAre("initialize"));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);

    Frame(); // readiness; the asset system initialises
    EXPECT_THAT(sdkCalls, ElementsAre("initialize", "ready"));
    Frame(); // the persistent scene replaces the boot scene; the first game scene is requested
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
    EXPECT_FALSE(HasRoot("FirstScene"));
    ASSERT_EQ(requests.heard.size(), 1u);
    EXPECT_EQ(requests.heard[0].AssetReference.Key(), "Game");
    EXPECT_FALSE(requests.heard[0].unloadCurrent);
    EXPECT_TRUE(requests.heard[0].activateLoadingCanvas);

    Frame(6); // the loader's 0.75 s wait
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
    Frame();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "Game"));
    EXPECT_EQ(world->ActiveScene()->Name(), "Game");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BootTest, WithoutSdkReadinessTheBootSceneStaysOpen) {
    assets->LoadSceneAsync("Boot", engine::LoadSceneMode::Single);
    Step(20); // no SDK ticks: readiness never comes
    EXPECT_THAT(SceneNames(), ElementsAre("Boot"));
    EXPECT_EQ(assets->PendingCount(), 0u);
    EXPECT_THAT(sdkCalls, ElementsAre("initialize"));
}

TEST_F(BootTest, ReadinessReportedDuringInitializeStillReachesTheInitializer) {
    // An SDK that turns ready inside its own initialise call.
    sdk.SetCallObserver([this](const std::string& call, std::optional<int64_t>) {
        if (call == "initialize") sdk.Tick();
    });
    world->CreateScene("Boot");
    world->BeginBuild();
    engine::GameObject& object = world->CreateGameObject("Boot");
    object.AddComponent<Initializer>()._assetReference = engine::AssetReference("Persistent");
    world->EndBuild({&object});
    EXPECT_EQ(assets->PendingCount(), 1u); // the asset system's initialisation

    Step(2);
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
}

TEST(FirstSceneRequesterTest, RequestsUnlessExactlyTwoScenesAreOpenAndAlwaysRemovesItself) {
    for (int openScenes : {1, 2, 3}) {
        SCOPED_TRACE(openScenes);
        engine::World world;
        Requests requests;
        SceneLoadRequestEventChannel::OnInvoke.Subscribe(&requests,
                                                         &Requests::SceneLoadRequestEventChannelOnOnInvoke);
        for (int i = 0; i < openScenes; ++i)
            world.CreateScene("S" + std::to_string(i));
        engine::GameObject& object = world.CreateGameObject("Requester");
        object.AddComponent<Utility::FirstSceneRequester>().sceneReference = engine::AssetReference("Game");
        engine::Weak<engine::GameObject> weak(object);
        world.Step(0.125f);
        EXPECT_FALSE(weak.Get());
        if (openScenes == 2) {
            EXPECT_TRUE(requests.heard.empty());
        } else {
            ASSERT_EQ(requests.heard.size(), 1u);
            EXPECT_EQ(requests.heard[0].AssetReference.Key(), "Game");
            EXPECT_FALSE(requests.heard[0].unloadCurrent);
            EXPECT_TRUE(requests.heard[0].activateLoadingCanvas);
        }
    }
}

} // namespace
} // namespace TolvaneFramework::Core::Core
