#pragma once
// Sits in the boot scene: initialises the publishing SDK and, once it is ready, the asset system,
// then loads the persistent scene in place of every open scene.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::Core::Core {

class Initializer : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Initializer>& t) {
        t.Field("_assetReference", &Initializer::_assetReference);
    }

    // Registers the readiness listener with the SDK, then initialises the SDK.
    void Awake() override;
    // The SDK's readiness listener: initialises the asset system, then loads the persistent scene.
    void OnLumoraReady();

    engine::AssetReference _assetReference; // the persistent scene
};

} // namespace TolvaneFramework::Core::Core
