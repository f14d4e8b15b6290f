#include "engine/window/EventPump.h"

#include "engine/core/Log.h"
#include "engine/input/Keys.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <cmath>

namespace engine::window {
namespace {

constexpr float kStickDeadZone = 0.2f;

} // namespace

std::string_view EventPump::KeyName(std::int32_t key) {
    static char letter[2] = {0, 0};
    if (key >= SDLK_a && key <= SDLK_z) {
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
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float size = std::abs(v);
    if (size < kStickDeadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (size - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

float EventPump::ToPixelX(float points) const {
    return points * static_cast<float>(window_.DrawableWidth()) / static_cast<float>(window_.PointWidth());
}

float EventPump::ToPixelY(float points) const {
    const float height = static_cast<float>(window_.DrawableHeight());
    return height - points * height / static_cast<float>(window_.PointHeight());
}

WindowState EventPump::Pump(InputSink& input, int waitMs) {
    WindowState state;
    SDL_Event event;
    if (minimised_ && waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs)) Handle(&event, input, state);
    while (SDL_PollEvent(&event))
        Handle(&event, input, state);
    state.minimised = minimised_;
    return state;
}

void EventPump::Handle(const void* raw, InputSink& input, WindowState& state) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
    case SDL_QUIT:
        state.quit = true;
        break;
    case SDL_WINDOWEVENT:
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
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
        mouseDown_ = true;
        state.pressed = true;
        input.PointerDown(ToPixelX(static_cast<float>(e.button.x)), ToPixelY(static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
        input.PointerMove(ToPixelX(static_cast<float>(e.motion.x)), ToPixelY(static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        input.PointerUp();
        break;
    case SDL_FINGERDOWN:
        if (finger_ >= 0 || mouseDown_) break; // later fingers are not the pointer
        finger_ = static_cast<std::int64_t>(e.tfinger.fingerId);
        state.pressed = true;
        input.PointerDown(e.tfinger.x * static_cast<float>(window_.DrawableWidth()),
                          (1.0f - e.tfinger.y) * static_cast<float>(window_.DrawableHeight()));
        break;
    case SDL_FINGERMOTION:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) != finger_) break;
        input.PointerMove(e.tfinger.x * static_cast<float>(window_.DrawableWidth()),
                          (1.0f - e.tfinger.y) * static_cast<float>(window_.DrawableHeight()));
        break;
    case SDL_FINGERUP:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) != finger_) break;
        finger_ = -1;
        input.PointerUp();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
            if (e.type == SDL_KEYDOWN) window_.ToggleFullscreen();
            break;
        }
        const std::string_view name = KeyName(e.key.keysym.sym);
        if (name.empty()) break;
        state.pressed = state.pressed || e.type == SDL_KEYDOWN;
        if (e.type == SDL_KEYDOWN)
            input.KeyDown(name);
        else
            input.KeyUp(name);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) {
            controller_ = SDL_GameControllerOpen(e.cdevice.which);
            if (controller_)
                Log::Info("Window: gamepad '{}' steers",
                          SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                               static_cast<SDL_GameController*>(controller_))) == e.cdevice.which) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
            controller_ = nullptr;
            stickX_ = stickY_ = 0.0f;
            input.Stick(0.0f, 0.0f);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // The south face button is the one a player presses to go on: it starts the match and presses
        // the end screen's button, as a key the input layer knows.
        if (e.cbutton.button != SDL_CONTROLLER_BUTTON_A) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.KeyDown(keys::kGamepadSouth);
        else
            input.KeyUp(keys::kGamepadSouth);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        const float value = StickAxis(e.caxis.value);
        // The stick's y grows downwards; the joystick's upwards.
        float x = stickX_, y = stickY_;
        (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? x : y) =
            e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? value : -value;
        if (x != stickX_ || y != stickY_) {
            stickX_ = x;
            stickY_ = y;
            input.Stick(x, y);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace engine::window
