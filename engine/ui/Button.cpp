#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PressTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("submitKeys", &Button::submitKeys)
        .Method("Click", &Button::Click);
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Update() {
    for (const std::string& key : submitKeys) {
        if (!Input::KeyPressedThisFrame(key)) continue;
        pressed_ = false;
        Click();
        return;
    }
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Vec2 pointer = Input::PointerPosition();
    // A press on something drawn above the button (a curtain, an open panel, another button) is not its.
    if (Input::PointerPressedThisFrame())
        pressed_ = rect->ContainsScreenPoint(pointer) && PressReaches(gameObject(), pointer);
    if (!Input::PointerReleasedThisFrame()) return;
    // A press that slid off the button before the release is no click.
    const bool click = pressed_ && rect->ContainsScreenPoint(pointer);
    pressed_ = false;
    if (click) Click();
}

} // namespace engine
