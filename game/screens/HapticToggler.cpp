/*
 * Reads and writes the haptics service's global switch and keeps no state here, so every toggler
 * instance acts on the same setting.
 */
#include "game/screens/HapticToggler.h"

#include "engine/services/Haptics.h"
#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void HapticToggler::Toggle() {
    engine::Haptics::SetEnabled(!engine::Haptics::IsEnabled());
}

void HapticToggler::ApplyStoredSetting() {
    engine::Haptics::SetEnabled(engine::PreferenceStore::Current().GetInt(kStoredSettingKey, 1) == 1);
}

} // namespace TolvaneFramework::UI::Runtime::Settings
