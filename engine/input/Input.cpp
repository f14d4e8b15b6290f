/*
 * Forwards each static call to the system that InputSystem::Current() returns. The lookup happens
 * on every call and nothing is stored here, so answers follow a change of the current World.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

bool Input::PointerPressedThisFrame() {
    return InputSystem::Current().PointerPressedThisFrame();
}
bool Input::PointerHeld() {
    return InputSystem::Current().PointerHeld();
}
bool Input::PointerReleasedThisFrame() {
    return InputSystem::Current().PointerReleasedThisFrame();
}
Vec2 Input::PointerPosition() {
    return InputSystem::Current().PointerPosition();
}

bool Input::KeyPressedThisFrame(std::string_view name) {
    return InputSystem::Current().KeyPressedThisFrame(name);
}
bool Input::KeyHeld(std::string_view name) {
    return InputSystem::Current().KeyHeld(name);
}
bool Input::KeyReleasedThisFrame(std::string_view name) {
    return InputSystem::Current().KeyReleasedThisFrame(name);
}
Vec2 Input::KeyboardAxes() {
    return InputSystem::Current().KeyboardAxes();
}
// A returned value is never (0, 0): applying a stick event with both axes zero clears the
// override, so an empty result is how a resting stick reads.
std::optional<Vec2> Input::StickOverride() {
    return InputSystem::Current().StickOverride();
}

int Input::ScreenWidth() {
    return InputSystem::Current().ScreenWidth();
}
int Input::ScreenHeight() {
    return InputSystem::Current().ScreenHeight();
}

} // namespace engine
