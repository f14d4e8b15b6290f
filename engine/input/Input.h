#pragma once
// What components ask of the pointer, the keyboard and the screen. Reads the current InputSystem's
// snapshot of this frame; positions are screen pixels with the origin at the bottom-left.
#include "engine/math/Math.h"

#include <optional>
#include <string_view>

namespace engine {

class Input {
public:
    Input() = delete;

    // The primary pointer button (the first touch on a touch screen) went down in this frame.
    static bool PointerPressedThisFrame();
    // The primary pointer button is down.
    static bool PointerHeld();
    // The primary pointer button went up in this frame.
    static bool PointerReleasedThisFrame();
    // Where the pointer is, or was last seen.
    static Vec2 PointerPosition();

    // Keys by name ("c", "space", "left", "escape", "f11"; see Keys.h), case ignored.
    static bool KeyPressedThisFrame(std::string_view name);
    static bool KeyHeld(std::string_view name);
    static bool KeyReleasedThisFrame(std::string_view name);
    // Arrow keys and WASD as joystick axes (h, v), each -1, 0 or +1.
    static Vec2 KeyboardAxes();
    // The joystick axes a host or a script has set, or none while the stick rests.
    static std::optional<Vec2> StickOverride();

    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace engine
