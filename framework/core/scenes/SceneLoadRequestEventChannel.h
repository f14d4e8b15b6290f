#pragma once
// The channel of scene load requests: the one way to ask the scene loader for a scene.
#include "engine/assets/AssetReference.h"
#include "engine/core/Event.h"

namespace TolvaneFramework::Core::SceneManagement {

class SceneLoadRequestEventChannel {
public:
    SceneLoadRequestEventChannel() = delete;

    // One request: which scene, whether to unload the scene loaded last and whether to close the
    // loading curtain first.
    struct SceneLoadData {
        engine::AssetReference AssetReference;
        bool unloadCurrent = true;
        bool activateLoadingCanvas = true;
    };

    static inline engine::ChannelEvent<SceneLoadData> OnInvoke;

    // Asks for a scene; returns at once, the loader's routine does the work.
    static void InvokeEvent(SceneLoadData sld);
};

} // namespace TolvaneFramework::Core::SceneManagement
