#pragma once
// Scripted input for a run: a JSON Lines file of timed pointer, stick, key and screen-size events, and
// the player that hands each event to the input system when its game time comes. A recorded file also
// carries the run's seed and every frame's time step, so a replay runs the same frames.
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputSystem;
}

namespace app {

struct ScriptedEvent {
    enum class Kind { Press, Down, Move, Up, Stick, Key, KeyDown, KeyUp, Screen, Focus };

    double time = 0.0; // game seconds
    Kind kind = Kind::Press;
    float x = 0.0f, y = 0.0f; // pixels from the bottom-left, the stick's axes, or the screen's size
    std::string key;
    int line = 0; // where it stands in the file, from 1
};

// A change of the game's focus: false pauses the run, true resumes it. Its time is the run's time, the
// game time plus every second spent paused so far, since game time stands still while paused.
struct ScriptedFocus {
    double time = 0.0;
    bool focused = true;
    int line = 0;
};

// One recorded frame: the unscaled time step it ran with and the game time it reached.
struct ScriptedFrame {
    double time = 0.0;
    float dt = 0.0f;
    int line = 0;
};

struct InputScript {
    std::vector<ScriptedEvent> events; // in time order; lines of equal time keep their order
    std::vector<ScriptedFrame> frames; // in file order
    std::vector<ScriptedFocus> focus;  // in time order; the host applies them between frames
    std::optional<std::uint64_t> seed;
    int badLines = 0;
    bool readable = true;
};

// One object a line: {"time": seconds} with exactly one of "press": [x, y] (down, then up a frame
// later), "down": [x, y], "move": [x, y], "up": true, "stick": [h, v], "key": name (down, then up a
// frame later), "key_down": name, "key_up": name, "screen": [width, height] (whole pixels), or
// "dt": seconds (a frame's step, from 0.0001 to 1), or "focus": true / false (the window shown or
// hidden); or {"seed": n} alone, once. Blank lines are
// skipped; every bad line (a line longer than kMaxLineBytes among them) gives one error line naming
// the source and the line number and is skipped.
InputScript ParseInputScript(std::string_view text, std::string_view sourceName);
// Far beyond any written or recorded line, and any recording of hours of play.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

// Reads and parses a file; an unreadable file, or one larger than kMaxFileBytes (a device that never
// ends among them), gives one error line and readable = false.
InputScript LoadInputScript(const std::string& path);

// Feeds the script to the input system at the input step of the frame whose game time has reached
// each event's time. Added to the World before the input system, so an event counts in that frame.
class InputScriptPlayer final : public engine::Subsystem {
public:
    InputScriptPlayer(InputScript script, engine::InputSystem& input);
    void OnInput() override;
    // Every event has been handed over.
    bool Finished() const { return next_ >= script_.events.size(); }

private:
    InputScript script_;
    engine::InputSystem& input_;
    std::size_t next_ = 0;
};

} // namespace app
