#pragma once
// A button target of the demo's end screen: asks the loading curtain to close. It loads no scene.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::UI::Examples {

class DemoEndCanvasSceneLoader : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DemoEndCanvasSceneLoader>& t) {
        t.Method("Load", &DemoEndCanvasSceneLoader::Load);
    }

    // Requests the curtain to close; bound to a button in data.
    void Load();
};

} // namespace TolvaneFramework::UI::Examples
