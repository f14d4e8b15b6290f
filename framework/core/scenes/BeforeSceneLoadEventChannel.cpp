/*
 * Raises the channel's event, which carries no data, for its subscribers.
 */
#include "framework/core/scenes/BeforeSceneLoadEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void BeforeSceneLoadEventChannel::InvokeEvent() {
    OnInvoke.Invoke();
}

} // namespace TolvaneFramework::Core::SceneManagement
