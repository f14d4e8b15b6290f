#pragma once
// The base of clickable interface controls: on every click of the button beside it, raises the
// editor-bound _onClick, then gives a light haptic impact.
#include "engine/core/Component.h"
#include "engine/ui/EditorEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace TolvaneFramework::UI::Runtime {

class ButtonBase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ButtonBase>& t) { t.Field("_onClick", &ButtonBase::_onClick); }

    engine::EditorEvent<> _onClick;
    engine::Weak<engine::Button> _button;

    // Finds the button and listens to its click; derived classes call this first.
    void Awake() override;
    void OnDestroy() override;
    // Raises _onClick, then the haptic light impact; derived classes call this first.
    virtual void OnClick();

private:
    void ButtonClicked() { OnClick(); }
};

} // namespace TolvaneFramework::UI::Runtime
