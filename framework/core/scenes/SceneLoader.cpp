#include "framework/core/scenes/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/scenes/BeforeSceneLoadEventChannel.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoadedEventChannel.h"
#include "framework/core/scenes/UnloadCurrentSceneRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

namespace {

using SceneOperation = engine::AsyncOperation<engine::SceneInstance>;

constexpr int kLoadPriority = 100;

// Logs a failed unload; one handler serves every unload.
const SceneOperation::Callback& UnloadFailureLogger() {
    static const SceneOperation::Callback logger = [](const SceneOperation& op) {
        if (op.Status() == engine::AsyncOperationStatus::Failed && op.OperationException())
            engine::Log::Exception(*op.OperationException());
    };
    return logger;
}

engine::Assets* AssetSystem(const char* what) {
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (!assets) engine::Log::Error("SceneLoader: no asset system to {}", what);
    return assets;
}

} // namespace

SceneLoader::SceneLoader() = default;

void SceneLoader::Awake() {
    LoadingDuration = loadingDuration;
    UnloadCurrentSceneRequestEventChannel::OnInvoke.Subscribe(this, &SceneLoader::UnloadScene);
    SceneLoadRequestEventChannel::OnInvoke.Subscribe(this, &SceneLoader::LoadScene);
}

void SceneLoader::LoadScene(SceneLoadData obj) {
    // A burst of presses on a scene button asks for several swaps; the first one answers them all.
    if (swapUnderWay_) {
        engine::Log::Warning("SceneLoader: a scene swap is under way; the request for '{}' is ignored",
                             obj.AssetReference.Key());
        return;
    }
    swapUnderWay_ = true;
    if (!StartRoutine(LoadSceneWithDelay(obj.AssetReference, obj.unloadCurrent, obj.activateLoadingCanvas)))
        swapUnderWay_ = false;
}

void SceneLoader::UnloadScene() {
    // The asset system leaves reporting a failed unload to its caller.
    if (engine::Assets* assets = AssetSystem("unload the current scene"))
        assets->UnloadSceneAsync(_lastLoadedScene, true).Completed(UnloadFailureLogger());
}

engine::Routine SceneLoader::LoadSceneWithDelay(engine::AssetReference reference, bool unloadCurrent,
                                                bool activateLoadingCanvas) {
    BeforeSceneLoadEventChannel::InvokeEvent();
    if (activateLoadingCanvas) {
        LoadingCanvasRequestEventChannel::InvokeRequest(true);
        co_await engine::WaitForSeconds{loadingDuration};
    }

    if (unloadCurrent && _lastLoadedScene.IsLoaded()) {
        engine::Assets* assets = AssetSystem("unload the current scene");
        if (!assets) {
            swapUnderWay_ = false;
            co_return;
        }
        SceneOperation unload = assets->UnloadSceneAsync(_lastLoadedScene, true);
        unload.Completed(UnloadFailureLogger());
        // Captured by reference: GCC 12 destroys non-trivial captures of a co_await temporary twice.
        co_await engine::WaitUntil{[&unload] { return unload.IsDone(); }};
    } else if (unloadCurrent) {
        engine::Log::Error("Cannot unload a scene that is already unloaded. Terminating...");
        swapUnderWay_ = false;
        co_return;
    }

    engine::Assets* assets = AssetSystem("load a scene");
    if (!assets) {
        swapUnderWay_ = false;
        co_return;
    }
    SceneOperation load =
        assets->LoadSceneAsync(reference, engine::LoadSceneMode::Additive, true, kLoadPriority);
    // The routine ends here. A loader gone before the load completes (its scene closed) is not called.
    engine::Weak<SceneLoader> self(this);
    load.Completed([self](const SceneOperation& op) {
        SceneLoader* loader = self.Get();
        if (!loader) return;
        loader->swapUnderWay_ = false;
        loader->OnSceneLoaded(op.Result());
    });
}

void SceneLoader::OnSceneLoaded(const engine::SceneInstance& result) {
    _lastLoadedScene = result;
    engine::Scene* scene = _lastLoadedScene.GetScene();
    SceneLoadedEventChannel::InvokeEvent(scene);
    if (scene) gameObject().GetWorld().SetActiveScene(*scene);
    // A full garbage collection would run here; C++ frees memory as it goes, so there is none.
    if (engine::Assets* assets = engine::Assets::CurrentOrNull()) assets->ReleaseUnreferencedAssets();
}

} // namespace TolvaneFramework::Core::SceneManagement
