#include "framework/core/boot/FirstSceneRequester.h"

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "framework/core/scenes/SceneLoadRequestEventChannel.h"

namespace TolvaneFramework::Core::Core::Utility {
void FirstSceneRequester::Start() {
    engine::World& world = gameObject().GetWorld();
    // Two open scenes means a game scene is up beside the persistent one already (one opened
    // directly, not through boot), so there is nothing to request.
    if (world.LoadedSceneCount() != 2) {
        SceneManagement::SceneLoadRequestEventChannel::SceneLoadData sld;
        const std::string& override = SceneOverride;
        sld.AssetReference = override.empty() ? sceneReference : engine::AssetReference(override);
        // Nothing has been loaded through the loader yet, so there is nothing to unload.
        sld.unloadCurrent = false;
        sld.activateLoadingCanvas = true;
        SceneManagement::SceneLoadRequestEventChannel::InvokeEvent(sld);
    }
    world.Destroy(gameObject());
}

} // namespace TolvaneFramework::Core::Core::Utility
