#pragma once
// The rectangle of an interface object in a screen-space canvas: anchors in its parent rectangle (the
// nearest ancestor with a RectTransform, or the whole screen for the outermost one, the canvas), an
// offset of its pivot and a size. Units are canvas units; the canvas scale factor turns them into pixels.
// The object's Transform does not enter the layout; its local scale and rotation then turn the laid-out
// rectangle about its pivot, and everything below it with it, in drawing and in the screen-point test.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform final : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("pivot", &RectTransform::pivot);
    }

    // Corners of the anchor area as fractions of the parent rectangle, (0, 0) bottom-left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The pivot's offset from its reference point in the anchor area.
    Vec2 anchoredPosition{0.0f, 0.0f};
    // The size beyond the anchor area's own (the whole size when both anchors meet).
    Vec2 sizeDelta{100.0f, 100.0f};
    // The point the rectangle is placed and sized around, as a fraction of its own size.
    Vec2 pivot{0.5f, 0.5f};

    // The nearest ancestor's RectTransform, active or not; nullptr for the canvas.
    RectTransform* ParentRect() const;
    // The canvas scale factor: canvas units to pixels. Set on the outermost rectangle (a canvas
    // scaler will); 1 until then.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    // The rectangle in canvas units, for a screen of screenSize pixels.
    Rect CanvasRect(Vec2 screenSize) const;
    // The rectangle in screen pixels, origin bottom-left.
    Rect ScreenRect(Vec2 screenSize) const;
    // The placement that maps points of the laid-out screen rectangle (and of those below it) to where
    // they are drawn: each rectangle's local scale and rotation about its pivot, through its parents.
    // Rotations show as seen along the screen's normal.
    glm::mat3 ScreenPlacement(Vec2 screenSize) const;
    // Where a point of the laid-out screen rectangle is drawn.
    static Vec2 Place(const glm::mat3& placement, Vec2 point);
    // Whether a point in screen pixels lies inside the rectangle as drawn, for a screen of
    // screenSize pixels; no camera. A rectangle scaled to nothing holds no point.
    bool ContainsScreenPoint(Vec2 screenPoint, Vec2 screenSize) const;
    // The same for the current screen size.
    bool ContainsScreenPoint(Vec2 screenPoint) const;

private:
    const RectTransform& Canvas() const;

    float scaleFactor_ = 1.0f;
};

} // namespace engine
