/*
 * Writes a clamped fraction to the bar's image, so 1.3 shows a full bar and -0.2 an empty one;
 * without an image the call does nothing.
 */
#include "framework/ui/levels/LevelProgressionVisualizer.h"

#include <algorithm>

namespace TolvaneFramework::UI::Runtime::LevelShower {

void LevelProgressionVisualizer::SetFillAmount(float fillAmount) {
    if (engine::Image* image = fillImage.Get()) image->fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
}

} // namespace TolvaneFramework::UI::Runtime::LevelShower
