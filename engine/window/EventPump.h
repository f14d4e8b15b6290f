#pragma once
// Turns the window's SDL events into player input and window state: the mouse, and touch as the
// primary pointer (the first finger down; origin bottom-left, in drawable pixels); keys by the input
// layer's names (F11 toggles full screen instead); the first gamepad's left stick (with a dead zone)
// as the joystick and its south, east and start buttons and its d-pad's up and down as the keys
// "pad_south", "pad_east", "pad_start", "pad_up" and "pad_down"; close, minimise and resize.
#include "engine/window/InputSink.h"

#include <cstdint>
#include <string_view>

union SDL_Event;

namespace engine::window {

class Window;

// What the window did since the last pump.
struct WindowState {
    bool quit = false;      // closed
    bool minimised = false; // still minimised (or hidden) after this pump
    bool resized = false;   // the drawable size may have changed
    bool pressed = false;   // a button, finger or key went down
};

class EventPump {
public:
    explicit EventPump(Window& window) : window_(window) {}

    // Handles every queued event. While minimised, waits up to waitMs for one instead of returning at once.
    WindowState Pump(InputSink& input, int waitMs = 0);

    // The input layer's name of an SDL key code; empty for keys the input layer does not know.
    static std::string_view KeyName(std::int32_t sdlKeycode);
    // A stick axis of -32768..32767 as -1..1, zero inside the dead zone and rescaled outside it.
    static float StickAxis(int raw);

private:
    void Handle(const SDL_Event& event, InputSink& input, WindowState& state);
    void HandleWindow(const SDL_Event& event, WindowState& state);
    void HandleMouse(const SDL_Event& event, InputSink& input, WindowState& state);
    void HandleFinger(const SDL_Event& event, InputSink& input, WindowState& state);
    void HandleKey(const SDL_Event& event, InputSink& input, WindowState& state);
    void HandleController(const SDL_Event& event, InputSink& input);
    float ToPixelX(float points) const;
    float ToPixelY(float points) const;

    Window& window_;
    bool minimised_ = false;
    bool mouseDown_ = false;
    std::int64_t finger_ = -1; // the finger that is the pointer, or -1
    float stickX_ = 0.0f, stickY_ = 0.0f;
    void* controller_ = nullptr;
};

} // namespace engine::window
