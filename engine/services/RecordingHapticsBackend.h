#pragma once
// The default haptics backend: vibrates nothing, counts the impacts so tests and the trace can see them.
#include "engine/services/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend : public HapticsBackend {
public:
    void LightImpact() override { ++lightImpacts_; }
    // Impacts since construction or the last Clear.
    int LightImpactCount() const { return lightImpacts_; }
    void Clear() { lightImpacts_ = 0; }

private:
    int lightImpacts_ = 0;
};

} // namespace engine
