/*
 * Passes the pointer on unchecked, so subscribers must be ready for nullptr.
 */
#include "framework/core/scenes/SceneLoadedEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void SceneLoadedEventChannel::InvokeEvent(engine::Scene* scene) {
    OnInvoke.Invoke(scene);
}

} // namespace TolvaneFramework::Core::SceneManagement
