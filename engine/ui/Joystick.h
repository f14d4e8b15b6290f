#pragma once
// The on-screen joystick's axes, each in [-1, 1] and 0 at rest. A press inside the joystick's area
// (its RectTransform, or the whole screen without one) sets the stick's centre where it landed;
// dragging handleRange pixels away gives full deflection. The arrow keys / WASD and the joystick
// override of the input system (a script's or a host's stick) feed the same axes: the override first,
// then a drag, then the keys. JoystickView draws it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace engine {

class Joystick : public Behaviour {
public:
    static void Describe(TypeBuilder<Joystick>& t) { t.Field("handleRange", &Joystick::handleRange); }

    // Pixels from the centre to full deflection.
    float handleRange = 100.0f;

    float Horizontal() const;
    float Vertical() const;
    // (Horizontal, Vertical).
    Vec2 Direction() const;
    // True while a press that began inside the area is held.
    bool IsDragging() const { return dragging_; }
    // Where the dragging press landed, in screen pixels.
    Vec2 Centre() const { return centre_; }

    void OnDisable() override;
    void Update() override;

private:
    // Follows the pointer once per frame, whoever asks first; a hidden joystick takes no new press.
    void Track() const;

    mutable bool dragging_ = false;
    mutable Vec2 centre_{0.0f};
    mutable Vec2 dragAxes_{0.0f};
    mutable std::int64_t trackedFrame_ = -1;
};

} // namespace engine
