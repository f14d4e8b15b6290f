#pragma once
// Where a window's player input goes: pointer presses, drags and moves in screen pixels (origin
// bottom-left), keys by the input layer's names, and the gamepad stick's axes.
#include <string_view>

namespace engine::window {

class InputSink {
public:
    virtual void PointerDown(float x, float y) = 0;
    virtual void PointerMove(float x, float y) = 0;
    virtual void PointerUp() = 0;
    virtual void KeyDown(std::string_view name) = 0;
    virtual void KeyUp(std::string_view name) = 0;
    // (0, 0) lets the stick rest.
    virtual void Stick(float horizontal, float vertical) = 0;

protected:
    ~InputSink() = default;
};

} // namespace engine::window
