/*
 * Passes the request to OnInvoke, to which SceneLoader subscribes its LoadScene on waking.
 */
#include "framework/core/scenes/SceneLoadRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void SceneLoadRequestEventChannel::InvokeEvent(SceneLoadData sld) {
    OnInvoke.Invoke(sld);
}

} // namespace TolvaneFramework::Core::SceneManagement
