#pragma once
// Adapts the canvas scaler beside it to wide screens: once, on creation, a screen whose width over
// height is above 0.55 takes target as the width-or-height match; narrower ones keep the editor value.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::UI::Runtime {

class CanvasScaleHandler : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CanvasScaleHandler>& t) {
        t.Field("target", &CanvasScaleHandler::target);
    }

    static constexpr float kWideRatio = 0.55f;

    float target = 1.0f;

    void Awake() override;
};

} // namespace TolvaneFramework::UI::Runtime
