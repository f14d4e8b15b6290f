#pragma once
// The window's player input on its way to the input system: held until the input step of the next
// frame, then applied, and written to a recording when one is open. A recording is an input file
// (JSON Lines) with the run's seed first and, for every frame, its time step, the screen size when it
// changes and the frame's events, and a focus line each time the window is hidden or shown, so that
// --input replays the run exactly.
#include "engine/core/World.h"
#include "engine/window/InputSink.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class InputSystem;
}

namespace app {

class PlayerInput final : public engine::Subsystem, public engine::window::InputSink {
public:
    explicit PlayerInput(engine::InputSystem& input) : input_(input) {}
    ~PlayerInput() override;
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // Starts a recording; false with an error line when the file cannot be written.
    bool Record(const std::string& path, std::uint64_t seed);
    bool Recording() const { return file_ != nullptr; }
    // A write failed at some point (reported once).
    bool Failed() const { return failed_; }

    void PointerDown(float x, float y) override;
    void PointerMove(float x, float y) override;
    void PointerUp() override;
    void KeyDown(std::string_view name) override;
    void KeyUp(std::string_view name) override;
    void Stick(float horizontal, float vertical) override;

    // The window hidden (false) or shown again (true), between frames: written at once as a focus line at
    // runTime, the game time plus every second paused so far, the time a replay pauses or resumes at.
    void Focus(bool focused, double runTime);

    // Added to the World before the input system: writes the frame and hands over its events.
    void OnInput() override;

private:
    enum class Kind : std::uint8_t { Down, Move, Up, KeyDown, KeyUp, Stick };
    struct Held {
        Kind kind;
        float x, y;
        std::string key;
    };
    void Write(const std::string& line);

    engine::InputSystem& input_;
    std::vector<Held> held_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    int writtenWidth_ = 0, writtenHeight_ = 0;
};

} // namespace app
