#include "app/Boot.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/EngineUiComponents.h"
#include "framework/core/CoreRuntimeComponents.h"
#include "framework/core/boot/FirstSceneRequester.h"
#include "framework/core/save/SoundSettings.h"
#include "framework/economy/EconomyComponents.h"
#include "framework/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/screens/HapticToggler.h"

namespace app {

void RegisterAllComponents() {
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsComponents();
    engine::RegisterEngineUiComponents();
    TolvaneFramework::Core::RegisterCoreRuntimeComponents();
    TolvaneFramework::UI::RegisterUiComponents();
    TolvaneFramework::Economy::RegisterEconomyComponents();
    RegisterGameComponents();
}

// The boot scene opens first; its Initializer takes the run from there.
void BootApplication(engine::World&, const BootContext& context) {
    RegisterAllComponents();
    TolvaneFramework::UI::Runtime::Settings::HapticToggler::ApplyStoredSetting();
    TolvaneFramework::Core::Runtime::SoundSettings::ApplyStored();
    TolvaneFramework::Core::Core::Utility::FirstSceneRequester::SceneOverride = context.options.scene;
    context.assets.LoadSceneAsync(kBootSceneKey, engine::LoadSceneMode::Single);
}

} // namespace app
