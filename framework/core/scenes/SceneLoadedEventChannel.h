#pragma once
// The channel the scene loader raises when a requested scene has loaded, with that scene.
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace TolvaneFramework::Core::SceneManagement {

class SceneLoadedEventChannel {
public:
    SceneLoadedEventChannel() = delete;

    // The loaded scene; nullptr when the load failed.
    static inline engine::ChannelEvent<engine::Scene*> OnInvoke;

    // Announces a completed load.
    static void InvokeEvent(engine::Scene* scene);
};

} // namespace TolvaneFramework::Core::SceneManagement
