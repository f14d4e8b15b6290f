/*
 * Turns the screen size into a scale factor for the RectTransform on the same object. Enabling and
 * each update run it again, so a resized screen is picked up by the next update.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vec2 screenSize, Vec2 reference, float match) {
    // A zero side would send log2 to infinity or divide by zero.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
        return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms keeps a 2x wider and a 2x taller screen symmetric around the reference.
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // For 2160 x 1920 against 1080 x 1920 the logs are 1 and 0: match 0 gives 2, 0.5 about 1.41, 1
    // gives 1.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void CanvasScaler::Apply() {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Vec2 screen{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
    rect->SetScaleFactor(ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight));
}

} // namespace engine
