#pragma once
// Flips the haptics service's global switch, for editor bindings (a settings button's click).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::UI::Runtime::Settings {

class HapticToggler : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<HapticToggler>& t) {
        t.Method("Toggle", &HapticToggler::Toggle);
    }

    // Inverts the haptics switch; the switch itself is not stored.
    void Toggle();
};

} // namespace TolvaneFramework::UI::Runtime::Settings
