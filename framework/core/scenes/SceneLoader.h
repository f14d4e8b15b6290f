#pragma once
// The scene loading service: answers a scene request with a routine that closes the curtain if
// asked, unloads the scene it loaded last if asked, and loads the requested scene beside the open
// ones. One swap at a time: a request that comes while one is under way (from the request to the end
// of its load) is refused with one warning line. Lives in the persistent scene and stays subscribed
// for the whole run.
#include "engine/assets/SceneInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "framework/core/scenes/SceneLoadRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

class SceneLoader : public engine::Behaviour {
public:
    using SceneLoadData = SceneLoadRequestEventChannel::SceneLoadData;

    SceneLoader();
    static void Describe(engine::TypeBuilder<SceneLoader>& t) {
        t.Field("loadingDuration", &SceneLoader::loadingDuration);
    }

    // The loading duration the rest of the system reads (the curtain's animation); 0.75 until a
    // loader is created, then that loader's loadingDuration.
    static inline engine::PerWorld<float> LoadingDuration{0.75f};

    // Publishes loadingDuration and subscribes to the request channels.
    void Awake() override;

    // Whether a swap is under way: requested and not yet loaded (or ended by a failure).
    bool SwapUnderWay() const { return swapUnderWay_; }
    // The scene this service loaded last; empty until the first load completes.
    const engine::SceneInstance& LastLoadedScene() const { return _lastLoadedScene; }

    float loadingDuration = 0.75f;

private:
    void LoadScene(SceneLoadData obj);
    void UnloadScene();
    engine::Routine LoadSceneWithDelay(engine::AssetReference reference, bool unloadCurrent,
                                       bool activateLoadingCanvas);
    void OnSceneLoaded(const engine::SceneInstance& result);

    engine::SceneInstance _lastLoadedScene;
    bool swapUnderWay_ = false;
};

} // namespace TolvaneFramework::Core::SceneManagement
