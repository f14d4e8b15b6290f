#include "framework/core/boot/Initializer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/services/PublishingSdk.h"

namespace TolvaneFramework::Core::Core {

namespace {
constexpr int kLoadPriority = 100;
} // namespace

void Initializer::Awake() {
    // The listener goes in first, so readiness reported during Initialize still reaches it.
    engine::Weak<Initializer> self(this);
    engine::PublishingSdk& sdk = engine::PublishingSdk::Current();
    sdk.AddReadyListener([self] {
        if (Initializer* initializer = self.Get()) initializer->OnLumoraReady();
    });
    sdk.Initialize();
}

void Initializer::OnLumoraReady() {
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (!assets) {
        engine::Log::Error("Initializer on '{}': no asset system to load the persistent scene",
                           gameObject().Name());
        return;
    }
    engine::AssetReference persistentScene = _assetReference;
    // The outcome of the initialisation is not looked at: the scene is asked for either way, and a
    // failure has been logged by the asset system already.
    assets->InitializeAsync().Completed([assets, persistentScene](const engine::AsyncOperation<bool>&) {
        assets->LoadSceneAsync(persistentScene, engine::LoadSceneMode::Single, true, kLoadPriority);
    });
}

} // namespace TolvaneFramework::Core::Core
