/*
 * Converts between a rectangle's layout and screen pixels, so that code moving icons can treat
 * objects with and without a rectangle alike.
 */
#include "framework/economy/ui/ScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace TolvaneFramework::Economy::Runtime::UI {
namespace {

engine::Vec2 ScreenSize() {
    return {static_cast<float>(engine::Input::ScreenWidth()),
            static_cast<float>(engine::Input::ScreenHeight())};
}

engine::Vec2 PivotOnScreen(const engine::RectTransform& rect) {
    engine::Rect area = rect.ScreenRect(ScreenSize());
    // A corner at (100, 200), size (80, 40) and pivot (0.5, 0.5) give (140, 220).
    return area.min() + area.size() * rect.pivot;
}

} // namespace

engine::Vec3 ScreenPointOf(const engine::Transform& transform) {
    const engine::RectTransform* rect = transform.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return transform.Position();
    engine::Vec2 pivot = PivotOnScreen(*rect);
    return {pivot.x, pivot.y, transform.Position().z};
}

void MoveToScreenPoint(engine::Transform& transform, const engine::Vec3& point) {
    // Comes before the pivot is measured, so the offset below is whatever distance remains after
    // this move.
    transform.SetPosition(point);
    engine::RectTransform* rect = transform.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The pivot moves by the anchored offset times the canvas scale.
    engine::Vec2 offset = engine::Vec2(point.x, point.y) - PivotOnScreen(*rect);
    // Pixels become canvas units: at a scale of 2, a pivot 200 pixels short moves the anchored
    // position by 100.
    rect->anchoredPosition += offset / rect->ScaleFactor();
}

} // namespace TolvaneFramework::Economy::Runtime::UI
