#include "engine/services/VibrationHaptics.h"

#include <emscripten/html5.h>

namespace engine {

void VibrationHaptics::LightImpact() {
    // No vibration API (desktop Safari, iOS): the call reports it and nothing else happens.
    emscripten_vibrate(kLightImpactMs);
}

} // namespace engine
