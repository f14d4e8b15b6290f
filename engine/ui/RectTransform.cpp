/*
 * Lays out rectangles from the outermost one down, then applies scale and rotation as a separate
 * step. CanvasRect recurses through the parents in canvas units, ScreenRect multiplies by the
 * shared scale factor, and ScreenPlacement chains the turns as matrices. The hit test runs that
 * chain backwards, so that it can compare against the upright rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <cmath>

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* rect = t->gameObject().GetComponent<RectTransform>()) return rect;
    return nullptr;
}

const RectTransform& RectTransform::Canvas() const {
    const RectTransform* canvas = this;
    while (const RectTransform* parent = canvas->ParentRect())
        canvas = parent;
    return *canvas;
}

float RectTransform::ScaleFactor() const {
    return Canvas().scaleFactor_;
}

void RectTransform::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused too; the factor is later a divisor.
    if (!(factor > 0.0f)) {
        Log::Warning("RectTransform '{}': scale factor {} is not positive; kept {}", gameObject().Name(),
                     factor, scaleFactor_);
        return;
    }
    scaleFactor_ = factor;
}

Rect RectTransform::CanvasRect(Vec2 screenSize) const {
    Rect parent;
    if (const RectTransform* parentRect = ParentRect()) {
        parent = parentRect->CanvasRect(screenSize);
    } else {
        // Without a parent this is the canvas itself, so its own scaleFactor_ is the one
        // ScaleFactor returns.
        parent.width = screenSize.x / scaleFactor_;
        parent.height = screenSize.y / scaleFactor_;
    }
    Vec2 lower = parent.min() + anchorMin * parent.size();
    Vec2 upper = parent.min() + anchorMax * parent.size();
    // In an 800 x 600 parent with both anchors and the pivot at 0.5, sizeDelta (100, 100) and
    // anchoredPosition (10, 0), the pivot lands at (410, 300) and the corner at (360, 250).
    Vec2 size = upper - lower + sizeDelta;
    Vec2 pivotAt = lower + (upper - lower) * pivot + anchoredPosition;
    Vec2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const {
    Rect rect = CanvasRect(screenSize);
    float scale = ScaleFactor();
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

glm::mat3 RectTransform::ScreenPlacement(Vec2 screenSize) const {
    const RectTransform* parent = ParentRect();
    glm::mat3 placement = parent ? parent->ScreenPlacement(screenSize) : glm::mat3(1.0f);
    const Transform& own = transform();
    const Vec3 scale = own.LocalScale();
    // Skipping the product keeps an unturned chain exactly the identity, which ContainsScreenPoint
    // compares against.
    if (own.LocalRotation() == math::Identity && scale == math::One) return placement;
    // Scale, then rotate, about the pivot; the 3D turn is read in the screen's plane.
    const glm::mat3 turn = glm::mat3_cast(own.LocalRotation());
    glm::mat3 local(1.0f);
    // Dropping z flattens the turn: 60 degrees about y halves the width.
    local[0] = Vec3(Vec2(turn[0]) * scale.x, 0.0f);
    local[1] = Vec3(Vec2(turn[1]) * scale.y, 0.0f);
    const Rect rect = ScreenRect(screenSize);
    const Vec2 pivotAt = rect.min() + rect.size() * pivot;
    // Keeps the pivot still: at scale 2 a pivot at (100, 50) would go to (200, 100), so the shift
    // is (-100, -50).
    const Vec2 moved = pivotAt - Vec2(local * Vec3(pivotAt, 1.0f));
    local[2] = Vec3(moved, 1.0f);
    return placement * local;
}

Vec2 RectTransform::Place(const glm::mat3& placement, Vec2 point) {
    return Vec2(placement * Vec3(point, 1.0f));
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint, Vec2 screenSize) const {
    const glm::mat3 placement = ScreenPlacement(screenSize);
    if (placement == glm::mat3(1.0f)) return ScreenRect(screenSize).Contains(screenPoint);
    const float determinant = glm::determinant(placement);
    // A rectangle scaled flat or turned edge-on has no usable inverse.
    if (!(std::abs(determinant) > 1e-12f)) return false;
    const Vec2 laidOut = Place(glm::inverse(placement), screenPoint);
    return ScreenRect(screenSize).Contains(laidOut);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 screen{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
    return ContainsScreenPoint(screenPoint, screen);
}

} // namespace engine
