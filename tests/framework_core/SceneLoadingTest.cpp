// The scene loading service: curtain, wait, unload of the scene loaded last, additive load and
// activation, and the error paths of unloading.
#include "framework/core/scenes/BeforeSceneLoadEventChannel.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoadRequestEventChannel.h"
#include "framework/core/scenes/SceneLoadedEventChannel.h"
#include "framework/core/scenes/SceneLoader.h"
#include "framework/core/scenes/SceneRequester.h"
#include "framework/core/scenes/UnloadCurrentSceneRequestEventChannel.h"
#include "tests/framework_core/AssetsDirFixture.h"

#include <gmock/gmock.h>

namespace TolvaneFramework::Core::SceneManagement {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using SceneLoadData = SceneLoadRequestEventChannel::SceneLoadData;
using Strings = std::vector<std::string>;

// The error tests compare whole lines with this text, so it must equal the loader's message to the
// letter.
constexpr const char* kAlreadyUnloaded = "Cannot unload a scene that is already unloaded. Terminating...";

// What the loader announces, in order.
struct Journal {
    // All three channels write to one list, so the order between them can be checked and not just
    // the order within each.
    Strings lines;
    void BeforeSceneLoadEventChannelOnOnInvoke() { lines.push_back("before"); }
    void LoadingCanvasRequestEventChannelOnOnRequest(bool isActive) {
        lines.push_back(isActive ? "close curtain" : "open curtain");
    }
    void SceneLoadedEventChannelOnOnInvoke(engine::Scene* scene) {
        // The scene pointer may be null, which is written as "none" rather than followed.
        lines.push_back("loaded " + (scene ? scene->Name() : std::string("none")));
    }
};

class SceneLoadingTest : public Testing::AssetsDirFixture {
protected:
    // Only the game scenes are written as files here. The persistent scene is made in code by
    // MakeLoader, so a test can choose the loader's duration.
    SceneLoadingTest() {
        WriteScene("GameA", R"([{"id": 1, "name": "A"}])");
        WriteScene("GameB", R"([{"id": 1, "name": "B"}])");
        WriteScene("GameC", R"([{"id": 1, "name": "C"}])");
        BeforeSceneLoadEventChannel::OnInvoke.Subscribe(&journal,
                                                        &Journal::BeforeSceneLoadEventChannelOnOnInvoke);
        LoadingCanvasRequestEventChannel::OnRequest.Subscribe(
            &journal, &Journal::LoadingCanvasRequestEventChannelOnOnRequest);
        SceneLoadedEventChannel::OnInvoke.Subscribe(&journal, &Journal::SceneLoadedEventChannelOnOnInvoke);
    }

    // A loader in a persistent scene made in code.
    SceneLoader& MakeLoader(float loadingDuration = 0.75f) {
        engine::Scene& persistent = world->CreateScene("Persistent");
        // The duration is set before EndBuild, so the loader starts with the chosen value rather
        // than its default.
        world->BeginBuild();
        engine::GameObject& object = world->CreateGameObjectIn(persistent, "Loader");
        SceneLoader& loader = object.AddComponent<SceneLoader>();
        loader.loadingDuration = loadingDuration;
        world->EndBuild({&object});
        return loader;
    }
    static void Request(const std::string& key, bool unloadCurrent, bool activateLoadingCanvas) {
        SceneLoadData sld;
        sld.AssetReference = engine::AssetReference(key);
        sld.unloadCurrent = unloadCurrent;
        sld.activateLoadingCanvas = activateLoadingCanvas;
        // Goes through the event channel as a game's request would, not to the loader directly.
        // What the loader does at once is already done when this returns.
        SceneLoadRequestEventChannel::InvokeEvent(sld);
    }
    std::string ActiveName() const { return world->ActiveScene() ? world->ActiveScene()->Name() : ""; }

    Journal journal;
};

TEST_F(SceneLoadingTest, RequestDataDefaultsToUnloadBehindTheCurtainAndTheRequesterSendsItsFields) {
    const SceneLoadData defaults;
    EXPECT_TRUE(defaults.unloadCurrent);
    EXPECT_TRUE(defaults.activateLoadingCanvas);
    EXPECT_FALSE(defaults.AssetReference.IsSet());

    struct Heard {
        std::vector<SceneLoadData> requests;
        void SceneLoadRequestEventChannelOnOnInvoke(SceneLoadData sld) { requests.push_back(sld); }
    } heard;
    SceneLoadRequestEventChannel::OnInvoke.Subscribe(&heard, &Heard::SceneLoadRequestEventChannelOnOnInvoke);
    world->CreateScene("S");
    // No loader exists in this test, so the request is heard but nothing is loaded.
    SceneRequester& requester = world->CreateGameObject("Button").AddComponent<SceneRequester>();
    EXPECT_TRUE(requester.unloadCurrent);
    EXPECT_TRUE(requester.activateLoadingCanvas);
    requester.sceneReference = engine::AssetReference("GameB");
    // One flag is changed and the other left at its default, which shows that a set value and a
    // default both reach the request.
    requester.unloadCurrent = false;
    requester.Request();
    ASSERT_EQ(heard.requests.size(), 1u);
    EXPECT_EQ(heard.requests[0].AssetReference.Key(), "GameB");
    EXPECT_FALSE(heard.requests[0].unloadCurrent);
    EXPECT_TRUE(heard.requests[0].activateLoadingCanvas);
}

// At 1/8 s a frame, the 0.75 s wait takes six steps. The load is started in the sixth and the
// scene opens in the seventh.
TEST_F(SceneLoadingTest, CurtainRequestComesInsideTheCallThenTheLoadStartsAfterTheLoadingDuration) {
    MakeLoader();
    EXPECT_FLOAT_EQ(SceneLoader::LoadingDuration, 0.75f);
    Request("GameA", false, true);
    // No step has run yet: both lines come from inside the request call.
    EXPECT_THAT(journal.lines, ElementsAre("before", "close curtain"));

    Step(5); // 0.625 s
    EXPECT_EQ(assets->PendingCount(), 0u);
    Step(); // 0.75 s: the wait ends and the load starts
    EXPECT_EQ(assets->PendingCount(), 1u);
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
    Step();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameA"));
    EXPECT_EQ(ActiveName(), "GameA");
    EXPECT_THAT(journal.lines, ElementsAre("before", "close curtain", "loaded GameA"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneLoadingTest, WithoutCurtainOrUnloadTheLoadStartsInsideTheCallAndAddsBesideTheOpenScenes) {
    SceneLoader& loader = MakeLoader();
    Request("GameA", false, false);
    // With no curtain to wait for, the loading duration is skipped and the load is pending as soon
    // as the call returns.
    EXPECT_EQ(assets->PendingCount(), 1u);
    EXPECT_THAT(journal.lines, ElementsAre("before"));
    Step();
    Request("GameB", false, false);
    Step();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameA", "GameB"));
    EXPECT_EQ(ActiveName(), "GameB");
    // The loader remembers the latest scene only. GameA stays open, but a later unloading request
    // would take GameB.
    EXPECT_EQ(loader.LastLoadedScene().Key(), "GameB");
    EXPECT_THAT(journal.lines, ElementsAre("before", "loaded GameA", "before", "loaded GameB"));
}

// The swap takes eight steps: six for the wait, one in which GameA goes and the load of GameB
// starts, and one in which GameB opens. Between the two, the persistent scene is alone.
TEST_F(SceneLoadingTest, SwapUnloadsTheSceneLoadedLastThenLoadsTheNextBehindTheCurtain) {
    MakeLoader();
    Request("GameA", false, false);
    Step();
    Request("GameB", true, true);
    Step(6); // the wait ends and the unload starts
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameA"));
    Step(); // the unload completes and the load starts in the same frame
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
    EXPECT_EQ(assets->PendingCount(), 1u);
    Step();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameB"));
    EXPECT_EQ(ActiveName(), "GameB");
    // There is no "open curtain" line: the loader asks for the curtain to close but leaves opening
    // it to others.
    EXPECT_THAT(journal.lines,
                ElementsAre("before", "loaded GameA", "before", "close curtain", "loaded GameB"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneLoadingTest, UnloadBeforeAnyLoadLogsTheErrorAndLoadsNothing) {
    MakeLoader();
    for (bool curtain : {false, true}) {
        SCOPED_TRACE(curtain ? "with curtain" : "without curtain");
        // Both rounds share one fixture, so the error and the journal of the first must be cleared
        // before the second.
        log.Clear();
        journal.lines.clear();
        Request("GameA", true, curtain);
        // Ten steps outlast the six of the curtain's wait and the two of an unload and a load, so
        // a load that came late would be seen.
        Step(10);
        EXPECT_THAT(Errors(), ElementsAre(kAlreadyUnloaded));
        EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
        EXPECT_EQ(assets->PendingCount(), 0u);
        // A curtain closed for the request stays closed: nothing asks it to open.
        if (curtain)
            EXPECT_THAT(journal.lines, ElementsAre("before", "close curtain"));
        else
            EXPECT_THAT(journal.lines, ElementsAre("before"));
    }
}

TEST_F(SceneLoadingTest, AfterAnUnloadRequestTheNextUnloadingRequestFindsNothingLoaded) {
    SceneLoader& loader = MakeLoader();
    Request("GameA", false, false);
    Step();
    UnloadCurrentSceneRequestEventChannel::InvokeEvent();
    Step();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
    // The handle still names the unloaded scene.
    EXPECT_EQ(loader.LastLoadedScene().Key(), "GameA");
    // A set key does not mean that the scene is open, so IsLoaded has to be asked before the
    // handle is used for an unload.
    EXPECT_FALSE(loader.LastLoadedScene().IsLoaded());

    Request("GameB", true, false);
    // Two steps would be enough for an unload and a load, so GameB is missing because the swap
    // ended at the error, not for lack of time.
    Step(2);
    EXPECT_THAT(Errors(), ElementsAre(kAlreadyUnloaded));
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent"));
}

TEST_F(SceneLoadingTest, FailedUnloadIsLoggedAndTheRequestedSceneLoadsAllTheSame) {
    MakeLoader();
    Request("GameA", false, false);
    Step();
    // The unload request and the swap both see GameA loaded; the swap's unload then finds it gone.
    UnloadCurrentSceneRequestEventChannel::InvokeEvent();
    // Made before any step, while GameA still counts as loaded, so the check for an already
    // unloaded scene passes and the failure comes only from the unload itself.
    Request("GameB", true, false);
    Step(2);
    EXPECT_THAT(Errors(), ElementsAre("Cannot unload scene 'GameA': it is not loaded"));
    // Unlike a swap that finds nothing loaded, one whose unload fails goes on to its load.
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameB"));

    // A plain unload request that fails is reported once too.
    log.Clear();
    UnloadCurrentSceneRequestEventChannel::InvokeEvent();
    // The first request takes GameB out, and the second, made in the same frame, fails. That gives
    // one error for two requests.
    UnloadCurrentSceneRequestEventChannel::InvokeEvent();
    Step();
    EXPECT_THAT(Errors(), ElementsAre("Cannot unload scene 'GameB': it is not loaded"));
}

TEST_F(SceneLoadingTest, ARequestWhileASwapIsUnderWayIsRefusedWithOneWarningLine) {
    MakeLoader();
    Request("GameA", false, false);
    Step();
    // Hides the fixture's log on purpose or not, this local capture starts here and so holds only
    // lines from the requests below.
    engine::LogCapture log;
    Request("GameB", true, true);
    Request("GameC", true, true); // a second press on the same button
    Request("GameC", true, false);
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.message);
    // One warning for each refused request, with or without the curtain. Refused requests are
    // dropped, not queued: GameC does not open after GameB.
    EXPECT_THAT(warnings,
                ElementsAre(HasSubstr("a scene swap is under way; the request for 'GameC' is ignored"),
                            HasSubstr("the request for 'GameC' is ignored")));
    Step(8); // the curtain's wait, the unload and the load
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameB"));
    // The refused requests add neither "before" nor a curtain line, so they are turned away before
    // anything is announced.
    EXPECT_THAT(journal.lines,
                ElementsAre("before", "loaded GameA", "before", "close curtain", "loaded GameB"));

    // Once the swap is done the next request is taken.
    Request("GameC", true, false);
    // Without the curtain a swap needs two steps, one for the unload and one for the load.
    Step(2);
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameC"));
}

TEST_F(SceneLoadingTest, ASwapThatEndsInAnErrorLeavesTheLoaderFreeForTheNext) {
    MakeLoader();
    // No step separates this request from the next, so the failed swap must no longer count as
    // under way when the second one arrives.
    Request("GameA", true, false); // nothing loaded yet: the error, and nothing loads
    Request("GameA", false, false);
    Step();
    EXPECT_THAT(Errors(), ElementsAre(kAlreadyUnloaded));
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameA"));
}

TEST_F(SceneLoadingTest, LoadingDurationFromSceneDataSetsBothTheWaitAndTheSharedDuration) {
    // Here the persistent scene comes from a file, so the duration reaches the loader through its
    // scene data instead of being set in code.
    WriteScene(
        "Persistent",
        R"([{"id": 1, "name": "Loader", "components": [{"type": "SceneLoader", "fields": {"loadingDuration": 0.25}}]}])");
    assets->LoadSceneAsync("Persistent", engine::LoadSceneMode::Single);
    Step();
    ASSERT_THAT(SceneNames(), ElementsAre("Persistent"));
    // The shared duration is static, so code without access to the loader can read the wait in
    // use.
    EXPECT_FLOAT_EQ(SceneLoader::LoadingDuration, 0.25f);

    Request("GameA", false, true);
    // 0.25 s is two frames of 0.125 s: nothing is pending after the first, the load starts in the
    // second and the scene opens in the third.
    Step();
    EXPECT_EQ(assets->PendingCount(), 0u);
    Step(); // 0.25 s after the request
    EXPECT_EQ(assets->PendingCount(), 1u);
    Step();
    EXPECT_THAT(SceneNames(), ElementsAre("Persistent", "GameA"));
}

} // namespace
} // namespace TolvaneFramework::Core::SceneManagement
