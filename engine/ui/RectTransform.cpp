#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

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
        parent.width = screenSize.x / scaleFactor_;
        parent.height = screenSize.y / scaleFactor_;
    }
    Vec2 lower = parent.min() + anchorMin * parent.size();
    Vec2 upper = parent.min() + anchorMax * parent.size();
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

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 screen{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
    return ScreenRect(screen).Contains(screenPoint);
}

} // namespace engine
