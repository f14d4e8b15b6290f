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

    // The stored setting that the haptics toggle's settings button keeps (1 on, anything else off).
    static constexpr const char* kStoredSettingKey = "Settings/Haptics";
    // Sets the switch from the stored setting, on while nothing is stored. Called once at start: the
    // switch is on at every start, so a setting stored off would otherwise show off while vibration
    // is on, and a click would then turn both the wrong way.
    static void ApplyStoredSetting();
};

} // namespace TolvaneFramework::UI::Runtime::Settings
