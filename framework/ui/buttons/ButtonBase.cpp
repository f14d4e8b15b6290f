/*
 * Routes a button's click to the virtual OnClick: Awake adds a listener, the listener calls
 * OnClick on the object, and OnDestroy takes the listener off again.
 */
#include "framework/ui/buttons/ButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/services/Haptics.h"

namespace TolvaneFramework::UI::Runtime {

void ButtonBase::Awake() {
    _button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get())
        button->onClick.AddListener(engine::Handler<>::Of(this, &ButtonBase::ButtonClicked));
}

void ButtonBase::OnDestroy() {
    // Empty if Awake found no button, in which case there is no listener to remove.
    if (engine::Button* button = _button.Get())
        button->onClick.RemoveListener(engine::Handler<>::Of(this, &ButtonBase::ButtonClicked));
}

void ButtonBase::OnClick() {
    _onClick.Invoke();
    engine::Haptics::LightImpact();
}

} // namespace TolvaneFramework::UI::Runtime
