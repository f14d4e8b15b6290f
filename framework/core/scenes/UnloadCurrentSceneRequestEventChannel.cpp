/*
 * Raises the unload request, which carries no data, to the channel's current subscribers.
 */
#include "framework/core/scenes/UnloadCurrentSceneRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void UnloadCurrentSceneRequestEventChannel::InvokeEvent() {
    OnInvoke.Invoke();
}

} // namespace TolvaneFramework::Core::SceneManagement
