#pragma once
// The channel the scene loader raises as it starts answering a request, before anything else.
#include "engine/core/Event.h"

namespace TolvaneFramework::Core::SceneManagement {

class BeforeSceneLoadEventChannel {
public:
    BeforeSceneLoadEventChannel() = delete;

    static inline engine::ChannelEvent<> OnInvoke;

    // Announces that a scene request is being answered.
    static void InvokeEvent();
};

} // namespace TolvaneFramework::Core::SceneManagement
