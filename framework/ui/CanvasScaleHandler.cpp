/*
 * Overrides the scaler's match value once, by the screen's proportions.
 */
#include "framework/ui/CanvasScaleHandler.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"

namespace TolvaneFramework::UI::Runtime {

void CanvasScaleHandler::Awake() {
    const float width = static_cast<float>(engine::Input::ScreenWidth());
    const float height = static_cast<float>(engine::Input::ScreenHeight());
    // The height test comes first to avoid dividing by zero. A 1080x1920 screen gives 0.5625 and
    // takes target; 1080x2400 gives 0.45 and does not.
    if (height <= 0.0f || width / height <= kWideRatio) return;
    if (engine::CanvasScaler* scaler = gameObject().GetComponent<engine::CanvasScaler>()) {
        scaler->matchWidthOrHeight = target;
        scaler->Apply();
    }
}

} // namespace TolvaneFramework::UI::Runtime
