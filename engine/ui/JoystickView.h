#pragma once
// The floating stick's picture: while the joystick is dragged, its base sits where the thumb landed
// and its knob follows the deflection; otherwise both are hidden. The base and knob are interface
// rectangles anchored at the bottom-left of a full-screen parent.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class JoystickView : public Behaviour {
public:
    static void Describe(TypeBuilder<JoystickView>& t) {
        t.Field("joystick", &JoystickView::joystick)
            .Field("base", &JoystickView::base)
            .Field("knob", &JoystickView::knob);
    }

    Weak<Joystick> joystick;
    Weak<RectTransform> base;
    Weak<RectTransform> knob;

    // After the joystick has followed the pointer this frame.
    void LateUpdate() override;
};

} // namespace engine
