#pragma once
// Sits in the persistent scene: on its first frame asks the scene loader for the first game scene
// (unless exactly two scenes are open already), then destroys its own object.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/WorldLocal.h"

#include <string>

namespace TolvaneFramework::Core::Core::Utility {

class FirstSceneRequester : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<FirstSceneRequester>& t) {
        t.Field("sceneReference", &FirstSceneRequester::sceneReference);
    }

    // Requests sceneReference beside the open scenes, behind the curtain, then goes away.
    void Start() override;

    engine::AssetReference sceneReference; // the first game scene

    // The host's choice of first game scene (its --scene option); empty keeps sceneReference.
    static inline engine::PerWorld<std::string> SceneOverride;
};

} // namespace TolvaneFramework::Core::Core::Utility
