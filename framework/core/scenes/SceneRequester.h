#pragma once
// A scene object that sends one fixed scene request when a control bound to Request fires.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::Core::SceneManagement {

class SceneRequester : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<SceneRequester>& t);

    // Raises the request built from the fields on SceneLoadRequestEventChannel.
    void Request();

    bool activateLoadingCanvas = true;
    bool unloadCurrent = true;
    engine::AssetReference sceneReference;
};

} // namespace TolvaneFramework::Core::SceneManagement
