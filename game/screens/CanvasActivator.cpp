/*
 * Passes each canvas-toggle request from the shared channel to this panel's own event; the default
 * open-or-close reaction is simply one more listener on that event, added in Awake.
 */
#include "game/screens/CanvasActivator.h"

#include "engine/core/GameObject.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void CanvasActivator::Awake() {
    // The subscription holds while the panel is inactive, so a later request can still open it.
    CanvasToggleEventChannel::OnToggleRequest.Subscribe(this, &CanvasActivator::ToggleIfYou);
    gameObject().SetActive(false);
    if (useSetActiveToggleDefault)
        OnToggleRequest.AddListener(
            engine::Handler<const std::string&, bool>::Of(this, &CanvasActivator::SetActiveToggle));
}

void CanvasActivator::OnDestroy() {
    CanvasToggleEventChannel::OnToggleRequest.Unsubscribe(this, &CanvasActivator::ToggleIfYou);
}

void CanvasActivator::ToggleIfYou(const std::string& requestPrefix, bool isActive) {
    OnToggleRequest.Invoke(requestPrefix, isActive);
}

void CanvasActivator::SetActiveToggle(const std::string& requestPrefix, bool isActive) {
    if (requestPrefix == prefix) gameObject().SetActive(isActive);
}

} // namespace TolvaneFramework::UI::Runtime::Settings
