#pragma once
// A button that asks the panel named prefix to open (isActive) or close, through the canvas-toggle
// channel, after the base click.
#include "framework/ui/buttons/ButtonBase.h"

#include <string>

namespace TolvaneFramework::UI::Runtime::Settings {

class CanvasToggler : public ButtonBase {
public:
    static void Describe(engine::TypeBuilder<CanvasToggler>& t) {
        t.Inherit<ButtonBase>()
            .Field("prefix", &CanvasToggler::prefix)
            .Field("isActive", &CanvasToggler::isActive);
    }

    std::string prefix;
    bool isActive = false;

    // The base click, then the request on the channel.
    void OnClick() override;
};

} // namespace TolvaneFramework::UI::Runtime::Settings
