/*
 * Keeps an on/off setting whose state lives in the preference store, not in a member. Enabling the
 * object and clicking it both read the store afresh and redraw from it.
 */
#include "framework/ui/settings/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::UI::Runtime::Settings {

std::string SettingsButton::GetPath() const {
    return "Settings/" + prefsPrefix;
}

int SettingsButton::StoredValue() const {
    return engine::PreferenceStore::Current().GetInt(GetPath(), activeDefault ? 1 : 0);
}

void SettingsButton::SetParentActive(const engine::Weak<engine::Image>& image, bool active) {
    engine::Image* slider = image.Get();
    if (!slider) return;
    // The parent is switched rather than the image, so whatever else sits under that parent shows
    // and hides with it.
    if (engine::Transform* parent = slider->transform().Parent()) parent->gameObject().SetActive(active);
}

void SettingsButton::SetVisuals() {
    const int value = StoredValue();
    // Each look is optional: a list with one entry has just the on look, and an empty list shows
    // nothing.
    if (!sliders.empty()) SetParentActive(sliders[0], value == 1);
    if (sliders.size() > 1) SetParentActive(sliders[1], value != 1);
}

void SettingsButton::Awake() {
    ButtonBase::Awake();
    for (const auto& slider : sliders)
        if (engine::Image* image = slider.Get()) image->sprite = icon;
}

void SettingsButton::OnEnable() {
    SetVisuals();
}

void SettingsButton::OnClick() {
    ButtonBase::OnClick();
    const int value = StoredValue();
    // A stored 1 becomes 0; 0 or a stray value such as 7 counts as off and becomes 1.
    engine::PreferenceStore::Current().SetInt(GetPath(), value != 1 ? 1 : 0);
    SetVisuals();
}

} // namespace TolvaneFramework::UI::Runtime::Settings
