// The window's gamepad events as player input: SDL's game controller events, pushed into SDL's queue as
// a pad would send them, come out of the pump as the stick's axes and the keys of the south, east and
// start buttons and of the d-pad's up and down.
#include "engine/window/EventPump.h"

#include "engine/input/Keys.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::window::EventPump;
using engine::window::Window;

class Recorder final : public engine::window::InputSink {
public:
    std::vector<std::string> seen;
    void PointerDown(float, float) override { seen.push_back("down"); }
    void PointerMove(float, float) override { seen.push_back("move"); }
    void PointerUp() override { seen.push_back("up"); }
    void KeyDown(std::string_view name) override { seen.push_back("key_down " + std::string(name)); }
    void KeyUp(std::string_view name) override { seen.push_back("key_up " + std::string(name)); }
    void Stick(float h, float v) override {
        seen.push_back("stick " + std::to_string(static_cast<int>(h * 100)) + " " +
                       std::to_string(static_cast<int>(v * 100)));
    }
};

void PushAxis(std::uint8_t axis, std::int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

void PushButton(std::uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST(EventPump, TheGamepadsLeftStickSteersAndItsFaceStartAndDpadButtonsAreKeys) {
    if (!Window::OffscreenAvailable()) GTEST_SKIP() << "no offscreen SDL window here";
    engine::window::WindowOptions options;
    options.offscreen = true;
    options.width = 90;
    options.height = 160;
    std::unique_ptr<Window> window = Window::Open(options);
    ASSERT_TRUE(window);
    EventPump pump(*window);
    Recorder input;
    pump.Pump(input); // what the window said on opening
    input.seen.clear();

    PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);  // full right
    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // full up: SDL's y grows downwards
    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000);   // inside the dead zone: up is let go
    PushAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767); // the right stick does not steer
    PushButton(SDL_CONTROLLER_BUTTON_A, true);
    PushButton(SDL_CONTROLLER_BUTTON_X, true); // the west and north buttons are no keys
    PushButton(SDL_CONTROLLER_BUTTON_Y, true);
    PushButton(SDL_CONTROLLER_BUTTON_BACK, true); // nor is the back (select) button
    PushButton(SDL_CONTROLLER_BUTTON_A, false);
    PushButton(SDL_CONTROLLER_BUTTON_START, true);
    PushButton(SDL_CONTROLLER_BUTTON_START, false);
    PushButton(SDL_CONTROLLER_BUTTON_B, true);
    PushButton(SDL_CONTROLLER_BUTTON_B, false);
    PushButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    PushButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    PushButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); // nor are the d-pad's sides
    PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump.Pump(input);

    const std::string south(engine::keys::kGamepadSouth);
    const std::string east(engine::keys::kGamepadEast);
    const std::string start(engine::keys::kGamepadStart);
    const std::string up(engine::keys::kGamepadUp);
    const std::string down(engine::keys::kGamepadDown);
    const std::vector<std::string> expected = {"stick 100 0",       "stick 100 100",    "stick 100 0",
                                               "key_down " + south, "key_up " + south,  "key_down " + start,
                                               "key_up " + start,   "key_down " + east, "key_up " + east,
                                               "key_down " + down,  "key_down " + up,   "stick 0 0"};
    EXPECT_EQ(input.seen, expected);
    for (const std::string& name : {south, east, start, up, down})
        EXPECT_NE(engine::keys::IndexOf(name), engine::keys::kUnknown) << name;
}

} // namespace
