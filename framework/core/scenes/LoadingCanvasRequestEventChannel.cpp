/*
 * Forwards the flag to one of two separate events, so a listener can tell a request from the
 * curtain's own report.
 */
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void LoadingCanvasRequestEventChannel::InvokeRequest(bool isActive) {
    OnRequest.Invoke(isActive);
}

void LoadingCanvasRequestEventChannel::InvokeSetActive(bool isActive) {
    OnSetActive.Invoke(isActive);
}

} // namespace TolvaneFramework::Core::SceneManagement
