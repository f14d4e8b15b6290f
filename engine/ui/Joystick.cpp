/*
 * Turns the held pointer into stick axes at most once a frame. Update and Direction both call
 * Track, and the first call in a frame does the work, so a reader that runs before Update still
 * gets fresh axes.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PressTarget.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace engine {

float Joystick::Horizontal() const {
    return Direction().x;
}

float Joystick::Vertical() const {
    return Direction().y;
}

Vec2 Joystick::Direction() const {
    if (std::optional<Vec2> stick = Input::StickOverride()) return *stick;
    Track();
    if (dragging_) return dragAxes_;
    return Input::KeyboardAxes();
}

void Joystick::Update() {
    Track();
}

void Joystick::OnDisable() {
    dragging_ = false;
    dragAxes_ = Vec2(0.0f);
}

void Joystick::Track() const {
    if (!IsActiveAndEnabled()) return;
    std::int64_t frame = Time::FrameCount();
    if (frame == trackedFrame_) return;
    trackedFrame_ = frame;

    if (!Input::PointerHeld()) {
        dragging_ = false;
        dragAxes_ = Vec2(0.0f);
        return;
    }
    Vec2 pointer = Input::PointerPosition();
    if (Input::PointerPressedThisFrame()) {
        const RectTransform* area = GetComponent<RectTransform>();
        // Decided only on the frame of the press, so a pointer that slides in later starts no
        // drag.
        dragging_ = (!area || area->ContainsScreenPoint(pointer)) && PressReaches(gameObject(), pointer);
        centre_ = pointer;
    }
    if (!dragging_) return;
    // With handleRange 100, an offset of (50, 0) gives (0.5, 0), while (300, 400) gives (3, 4),
    // shortened to (0.6, 0.8).
    Vec2 axes = handleRange > 0.0f ? (pointer - centre_) / handleRange : Vec2(0.0f);
    float length = glm::length(axes);
    dragAxes_ = length > 1.0f ? axes / length : axes;
}

} // namespace engine
