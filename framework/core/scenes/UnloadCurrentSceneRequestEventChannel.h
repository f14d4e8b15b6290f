#pragma once
// The channel that asks the scene loader to unload the scene it loaded last, with no load after it.
#include "engine/core/Event.h"

namespace TolvaneFramework::Core::SceneManagement {

class UnloadCurrentSceneRequestEventChannel {
public:
    UnloadCurrentSceneRequestEventChannel() = delete;

    static inline engine::ChannelEvent<> OnInvoke;

    // Asks for the unload of the scene loaded last.
    static void InvokeEvent();
};

} // namespace TolvaneFramework::Core::SceneManagement
