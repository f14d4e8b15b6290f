/*
 * Turns a click into a panel request whose direction is fixed by isActive; clicking does not flip
 * it.
 */
#include "framework/ui/settings/CanvasToggler.h"

#include "framework/ui/settings/CanvasToggleEventChannel.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void CanvasToggler::OnClick() {
    ButtonBase::OnClick();
    CanvasToggleEventChannel::Invoke(prefix, isActive);
}

} // namespace TolvaneFramework::UI::Runtime::Settings
