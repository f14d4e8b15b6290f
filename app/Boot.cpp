/*
 * Starts the game in a fixed order: type registration, the stored haptic and sound settings, the
 * scene override, and last the request for the boot scene.
 */
#include "app/Boot.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/core/boot/FirstSceneRequester.h"
#include "framework/core/save/SoundSettings.h"
#include "game/TypeRegistration.h"
#include "game/screens/HapticToggler.h"

namespace app {

// The boot scene opens first; its Initializer takes the run from there.
void BootApplication(engine::World&, const BootContext& context) {
    RegisterAllTypes();
    TolvaneFramework::UI::Runtime::Settings::HapticToggler::ApplyStoredSetting();
    TolvaneFramework::Core::Runtime::SoundSettings::ApplyStored();
    // Set before the load is requested, so the key is in place whenever the boot scene runs.
    TolvaneFramework::Core::Core::Utility::FirstSceneRequester::SceneOverride = context.options.scene;
    context.assets.LoadSceneAsync(kBootSceneKey, engine::LoadSceneMode::Single);
}

} // namespace app
