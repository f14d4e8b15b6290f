/*
 * Passes a button press on to the loading curtain's channel as a request to close.
 */
#include "game/demo/DemoEndCanvasSceneLoader.h"

#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"

namespace TolvaneFramework::UI::Examples {

void DemoEndCanvasSceneLoader::Load() {
    Core::SceneManagement::LoadingCanvasRequestEventChannel::InvokeRequest(true);
}

} // namespace TolvaneFramework::UI::Examples
