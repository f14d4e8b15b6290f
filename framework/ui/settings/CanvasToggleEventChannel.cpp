/*
 * Passes a panel request straight to the subscribers of the static event and stores nothing
 * itself.
 */
#include "framework/ui/settings/CanvasToggleEventChannel.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void CanvasToggleEventChannel::Invoke(const std::string& prefix, bool isActive) {
    OnToggleRequest.Invoke(prefix, isActive);
}

} // namespace TolvaneFramework::UI::Runtime::Settings
