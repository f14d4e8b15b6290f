/*
 * Drains SDL's event queue and turns it into calls on an InputSink and flags in a WindowState.
 * Pump passes events to Handle, which picks a handler by type. The WindowState starts fresh with
 * each pump, while the pointer's owner, the open gamepad, its last axes and the minimised flag
 * live on in the object. The mouse and touch handlers check each other's state, so the sink sees
 * one pointer at a time.
 */
#include "engine/window/EventPump.h"

#include "engine/core/Log.h"
#include "engine/input/Keys.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <cmath>

namespace engine::window {
namespace {

constexpr float kStickDeadZone = 0.2f;

std::string_view PadButtonName(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return keys::kGamepadSouth;
    case SDL_CONTROLLER_BUTTON_B:
        return keys::kGamepadEast;
    case SDL_CONTROLLER_BUTTON_START:
        return keys::kGamepadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return keys::kGamepadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return keys::kGamepadDown;
    default:
        return {};
    }
}

} // namespace

std::string_view EventPump::KeyName(std::int32_t key) {
    // The view returned for a letter or digit points into this one buffer, so the next such call
    // overwrites it. Copy the name to keep it.
    static char letter[2] = {0, 0};
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's key codes for letters and digits are their ASCII characters, so the code itself is
        // the name.
        letter[0] = static_cast<char>(key);
        return {letter, 1};
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        letter[0] = static_cast<char>(key);
        return {letter, 1};
    }
    switch (key) {
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_ESCAPE:
        return "escape";
    case SDLK_TAB:
        return "tab";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return "ctrl";
    case SDLK_LALT:
    case SDLK_RALT:
        return "alt";
    case SDLK_F1:
        return "f1";
    case SDLK_F2:
        return "f2";
    case SDLK_F3:
        return "f3";
    case SDLK_F4:
        return "f4";
    case SDLK_F5:
        return "f5";
    case SDLK_F6:
        return "f6";
    case SDLK_F7:
        return "f7";
    case SDLK_F8:
        return "f8";
    case SDLK_F9:
        return "f9";
    case SDLK_F10:
        return "f10";
    case SDLK_F11:
        return "f11";
    case SDLK_F12:
        return "f12";
    default:
        return {};
    }
}

float EventPump::StickAxis(int raw) {
    // The negative end reaches -32768, which divided by 32767 falls just below -1, hence the
    // clamp.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float size = std::abs(v);
    if (size < kStickDeadZone) return 0.0f;
    // Rescaling starts the output from 0 at the dead zone's edge instead of jumping to 0.2. A raw
    // value near 19660 is about 0.6 and comes out as about 0.5; copysign restores the direction.
    return std::copysign(std::min(1.0f, (size - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

float EventPump::ToPixelX(float points) const {
    // Mouse events are in window points, which can be coarser than pixels: 100 in a window 800
    // points and 1600 pixels wide becomes 200.
    return points * static_cast<float>(window_.DrawableWidth()) / static_cast<float>(window_.PointWidth());
}

float EventPump::ToPixelY(float points) const {
    const float height = static_cast<float>(window_.DrawableHeight());
    // SDL's y grows downwards, so it is also flipped: 150 in a window 600 points and 1200 pixels
    // high becomes 1200 - 300 = 900.
    return height - points * height / static_cast<float>(window_.PointHeight());
}

WindowState EventPump::Pump(InputSink& input, int waitMs) {
    WindowState state;
    SDL_Event event;
    // The wait takes the event off the queue, so it has to be handled here; the loop below then
    // takes whatever else is queued without waiting.
    if (minimised_ && waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs)) Handle(event, input, state);
    while (SDL_PollEvent(&event))
        Handle(event, input, state);
    // Copied from the member because SDL reports only changes, and a pump without window events
    // must still report the lasting state.
    state.minimised = minimised_;
    return state;
}

void EventPump::Handle(const SDL_Event& e, InputSink& input, WindowState& state) {
    switch (e.type) {
    case SDL_QUIT:
        state.quit = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(e, state);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        HandleMouse(e, input, state);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(e, input, state);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e, input, state);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        HandleController(e, input);
        break;
    default:
        break;
    }
}

void EventPump::HandleWindow(const SDL_Event& e, WindowState& state) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        state.resized = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        state.quit = true;
        break;
    default:
        break;
    }
}

// The left button is the pointer, unless a finger already is; touches SDL also sends as mouse events
// come in as fingers.
void EventPump::HandleMouse(const SDL_Event& e, InputSink& input, WindowState& state) {
    // Motion is dealt with first because it fills e.motion; e.button is meaningful only for the
    // two button events. Moves are passed on even with no button held.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) return;
        input.PointerMove(ToPixelX(static_cast<float>(e.motion.x)), ToPixelY(static_cast<float>(e.motion.y)));
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (finger_ >= 0) return;
        mouseDown_ = true;
        state.pressed = true;
        input.PointerDown(ToPixelX(static_cast<float>(e.button.x)), ToPixelY(static_cast<float>(e.button.y)));
    } else if (mouseDown_) {
        // Only a release that follows an accepted press is passed on. A press ignored because a
        // finger was down therefore causes no stray PointerUp.
        mouseDown_ = false;
        input.PointerUp();
    }
}

// The first finger down is the pointer; later fingers are not.
void EventPump::HandleFinger(const SDL_Event& e, InputSink& input, WindowState& state) {
    // Finger positions are fractions of the window with y downwards, so (0.25, 0.25) on a 1600 x
    // 1200 drawable becomes (400, 900).
    const float x = e.tfinger.x * static_cast<float>(window_.DrawableWidth());
    const float y = (1.0f - e.tfinger.y) * static_cast<float>(window_.DrawableHeight());
    const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A finger refused here is not taken up later: when the first one lifts, the pointer stays
        // up until a new press.
        if (finger_ >= 0 || mouseDown_) return;
        finger_ = finger;
        state.pressed = true;
        input.PointerDown(x, y);
        return;
    }
    if (finger != finger_) return;
    if (e.type == SDL_FINGERMOTION) {
        input.PointerMove(x, y);
    } else {
        finger_ = -1;
        input.PointerUp();
    }
}

void EventPump::HandleKey(const SDL_Event& e, InputSink& input, WindowState& state) {
    // Held keys repeat their down event; the sink gets just the first.
    if (e.key.repeat) return;
    if (e.key.keysym.sym == SDLK_F11) {
        if (e.type == SDL_KEYDOWN) window_.ToggleFullscreen();
        // The release is swallowed along with the press, so the sink gets no KeyUp for a key it
        // never saw go down.
        return;
    }
    const std::string_view name = KeyName(e.key.keysym.sym);
    if (name.empty()) return;
    // Combined with the earlier value so that a release does not erase a press from the same pump.
    state.pressed = state.pressed || e.type == SDL_KEYDOWN;
    if (e.type == SDL_KEYDOWN)
        input.KeyDown(name);
    else
        input.KeyUp(name);
}

void EventPump::HandleController(const SDL_Event& e, InputSink& input) {
    auto* controller = static_cast<SDL_GameController*>(controller_);
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // While one gamepad is open, others are ignored, and they are not picked up when it
        // leaves.
        if (controller) return;
        controller_ = SDL_GameControllerOpen(e.cdevice.which);
        if (controller_)
            Log::Info("Window: gamepad '{}' steers",
                      SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal, which holds an instance id, whereas on arrival it is a device index. The
        // comparison keeps another gamepad's removal from closing this one.
        if (!controller ||
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != e.cdevice.which)
            return;
        SDL_GameControllerClose(controller);
        controller_ = nullptr;
        // Without this reset, a stick held over as the gamepad is unplugged would go on steering.
        stickX_ = stickY_ = 0.0f;
        input.Stick(0.0f, 0.0f);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // The buttons a console player goes on, backs out, opens a menu and moves in it with, as keys
        // the input layer knows: south starts the match and presses the end screen's button, start
        // opens the settings, the d-pad moves between their buttons and east closes them.
        const std::string_view name = PadButtonName(e.cbutton.button);
        if (name.empty()) return;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.KeyDown(name);
        else
            input.KeyUp(name);
        return;
    }
    default:
        break;
    }
    // Only axis motion gets this far, as the other cases return.
    if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const float value = StickAxis(e.caxis.value);
    // The stick's y grows downwards; the joystick's upwards.
    float x = stickX_, y = stickY_;
    // An event carries one axis, so the other keeps its last value and the sink receives a full
    // pair.
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        x = value;
    else
        y = -value;
    // Jitter inside the dead zone yields zero again and stops here; the -0 from negating y
    // compares equal to 0.
    if (x == stickX_ && y == stickY_) return;
    stickX_ = x;
    stickY_ = y;
    input.Stick(x, y);
}

} // namespace engine::window
