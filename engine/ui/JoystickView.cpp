/*
 * Each frame shows or hides the two rectangles to match the drag, then places them from the
 * joystick's pixel values.
 */
#include "engine/ui/JoystickView.h"

#include "engine/core/GameObject.h"

namespace engine {

void JoystickView::LateUpdate() {
    const Joystick* stick = joystick.Get();
    const bool shown = stick && stick->IsActiveAndEnabled() && stick->IsDragging();
    RectTransform* baseRect = base.Get();
    RectTransform* knobRect = knob.Get();
    if (baseRect && baseRect->gameObject().ActiveSelf() != shown) baseRect->gameObject().SetActive(shown);
    if (knobRect && knobRect->gameObject().ActiveSelf() != shown) knobRect->gameObject().SetActive(shown);
    if (!shown) return;
    const Vec2 centre = stick->Centre();
    // Centre (200, 150), direction (0.5, 0) and handleRange 100 give (250, 150) pixels, which a
    // scale factor of 2 turns into (125, 75).
    const Vec2 knobAt = centre + stick->Direction() * stick->handleRange;
    // Pixels to canvas units of each rectangle's own canvas.
    if (baseRect) baseRect->anchoredPosition = centre / baseRect->ScaleFactor();
    if (knobRect) knobRect->anchoredPosition = knobAt / knobRect->ScaleFactor();
}

} // namespace engine
