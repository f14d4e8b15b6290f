#include "game/screens/GamepadMenu.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"

namespace TolvaneFramework::UI::Runtime::Settings {
namespace {

// How far the stick must be pushed up or down to move the highlight once; it moves again only after
// the stick has come back inside.
constexpr float kStickStep = 0.5f;

// The keyboard works the panel as the pad does: the arrows move the highlight, Enter clicks.
bool PressedThisFrame(std::string_view padKey, std::string_view keyboardKey) {
    return engine::Input::KeyPressedThisFrame(padKey) || engine::Input::KeyPressedThisFrame(keyboardKey);
}

} // namespace

void GamepadMenu::OnEnable() {
    focus_ = 0;
    StickStep(); // a stick already pushed when the panel opens moves nothing
    // Placed and shown by the next update, once the buttons below have come on too.
    shown_ = engine::Input::KeyPressedThisFrame(engine::keys::kGamepadStart);
    SetHighlightActive(false);
}

void GamepadMenu::OnDisable() {
    shown_ = false;
    SetHighlightActive(false);
}

void GamepadMenu::Update() {
    int direction = StickStep();
    if (PressedThisFrame(engine::keys::kGamepadUp, "up")) direction = -1;
    if (PressedThisFrame(engine::keys::kGamepadDown, "down")) direction = 1;
    bool press = PressedThisFrame(engine::keys::kGamepadSouth, "enter");
    // A player who came by touch or the mouse sees where the highlight stands before it does anything.
    if (!shown_ && (direction != 0 || press)) {
        shown_ = true;
        direction = 0;
        press = false;
    }
    if (!shown_) return;
    if (!Usable(focus_)) focus_ = Step(1);
    if (direction != 0) focus_ = Step(direction);
    if (press && Usable(focus_)) {
        // The click may close the panel, and this component with it.
        items[static_cast<std::size_t>(focus_)]->Click();
        if (!IsActiveAndEnabled()) return;
    }
    PlaceHighlight();
}

int GamepadMenu::Step(int direction) const {
    const int count = static_cast<int>(items.size());
    for (int step = 1; step <= count; ++step) {
        const int index = ((focus_ + direction * step) % count + count) % count;
        if (Usable(index)) return index;
    }
    return focus_;
}

bool GamepadMenu::Usable(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    const engine::Button* button = items[static_cast<std::size_t>(index)].Get();
    return button && button->interactable && button->IsActiveAndEnabled();
}

void GamepadMenu::SetHighlightActive(bool active) {
    engine::RectTransform* rect = highlight.Get();
    if (rect && rect->gameObject().ActiveSelf() != active) rect->gameObject().SetActive(active);
}

void GamepadMenu::PlaceHighlight() {
    engine::RectTransform* rect = highlight.Get();
    const engine::RectTransform* item =
        Usable(focus_)
            ? items[static_cast<std::size_t>(focus_)]->gameObject().GetComponent<engine::RectTransform>()
            : nullptr;
    if (!rect || !item) {
        SetHighlightActive(false);
        return;
    }
    rect->anchorMin = item->anchorMin;
    rect->anchorMax = item->anchorMax;
    rect->pivot = item->pivot;
    rect->anchoredPosition = item->anchoredPosition;
    rect->sizeDelta = item->sizeDelta + engine::Vec2(2.0f * highlightMargin);
    SetHighlightActive(true);
}

int GamepadMenu::StickStep() {
    const std::optional<engine::Vec2> stick = engine::Input::StickOverride();
    const float vertical = stick ? stick->y : 0.0f;
    const int held = vertical > kStickStep ? -1 : vertical < -kStickStep ? 1 : 0;
    const int step = held != stickHeld_ ? held : 0;
    stickHeld_ = held;
    return step;
}

} // namespace TolvaneFramework::UI::Runtime::Settings
