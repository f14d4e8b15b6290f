#pragma once
// Flips the sound service's mute switch, for editor bindings (the settings panel's sound button, whose
// stored value the application applies at start).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::UI::Runtime::Settings {

class SoundToggler : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<SoundToggler>& t) { t.Method("Toggle", &SoundToggler::Toggle); }

    // Mutes or unmutes at once; the settings button beside it stores the choice.
    void Toggle();
};

} // namespace TolvaneFramework::UI::Runtime::Settings
