#pragma once
// A two-state setting kept in the preference store under "Settings/" + prefsPrefix (1 on, anything
// else off): a click flips it; the on look (parent of sliders[0]) or off look (parent of sliders[1])
// shows the stored state.
#include "engine/ui/Image.h"
#include "framework/ui/buttons/ButtonBase.h"

#include <string>
#include <vector>

namespace TolvaneFramework::UI::Runtime::Settings {

class SettingsButton : public ButtonBase {
public:
    static void Describe(engine::TypeBuilder<SettingsButton>& t) {
        t.Inherit<ButtonBase>()
            .Field("activeDefault", &SettingsButton::activeDefault)
            .Field("prefsPrefix", &SettingsButton::prefsPrefix)
            .Field("sliders", &SettingsButton::sliders)
            .Field("icon", &SettingsButton::icon);
    }

    bool activeDefault = true;
    std::string prefsPrefix;
    std::vector<engine::Weak<engine::Image>> sliders;
    std::string icon; // sprite key

    // "Settings/" + prefsPrefix.
    std::string GetPath() const;
    // Shows the on or off look for the stored value.
    void SetVisuals();

    // The base creation step, then gives every slider the icon.
    void Awake() override;
    void OnEnable() override;
    // The base click, then flips the stored value and shows it.
    void OnClick() override;

private:
    int StoredValue() const;
    static void SetParentActive(const engine::Weak<engine::Image>& image, bool active);
};

} // namespace TolvaneFramework::UI::Runtime::Settings
