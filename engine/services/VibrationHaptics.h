#pragma once
// The browser's haptics: a light impact is a short navigator.vibrate pulse where the browser has one
// (phones' Chrome and Firefox); elsewhere it does nothing.
#include "engine/services/HapticsBackend.h"

namespace engine {

class VibrationHaptics final : public HapticsBackend {
public:
    static constexpr int kLightImpactMs = 10;
    void LightImpact() override;
};

} // namespace engine
