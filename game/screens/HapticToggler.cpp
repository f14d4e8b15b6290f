#include "game/screens/HapticToggler.h"

#include "engine/services/Haptics.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void HapticToggler::Toggle() {
    engine::Haptics::SetEnabled(!engine::Haptics::IsEnabled());
}

} // namespace TolvaneFramework::UI::Runtime::Settings
