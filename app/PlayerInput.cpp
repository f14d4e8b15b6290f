/*
 * Queues window input between frames and applies it at the input step, writing the same events as
 * JSON lines when a recording is open. The window's calls append to held_; OnInput writes the
 * frame's line, then the screen size if it changed, then hands over and records the queue in order
 * and empties it. Record has to come before the first frame for the file to hold the whole run.
 * After a failed write the input still reaches the input system.
 */
#include "app/PlayerInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace app {

PlayerInput::~PlayerInput() {
    if (file_) std::fclose(file_);
}

// Creates the file or empties an old one, then writes the seed as its first line. Doubled braces
// in the format strings print as single ones: seed 42 gives {"seed": 42}.
bool PlayerInput::Record(const std::string& path, std::uint64_t seed) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        engine::Log::Error("Recording {}: cannot write it ({})", path, std::strerror(errno));
        failed_ = true;
        return false;
    }
    Write(fmt::format("{{\"seed\": {}}}", seed));
    return true;
}

void PlayerInput::Write(const std::string& line) {
    // After a failure the file stays open but takes no more lines, so the error is logged once.
    if (!file_ || failed_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        engine::Log::Error("Recording {}: a write failed ({}); the rest is not recorded", path_,
                           std::strerror(errno));
        failed_ = true;
    }
}

void PlayerInput::PointerDown(float x, float y) {
    held_.push_back({Kind::Down, x, y, {}});
}

void PlayerInput::PointerMove(float x, float y) {
    // Only where the pointer ends up in a frame counts; consecutive moves fold into one.
    if (!held_.empty() && held_.back().kind == Kind::Move) {
        // Only the last held entry is looked at, so a pointer down keeps the moves around it
        // apart: move, move, down, move becomes move, down, move.
        held_.back().x = x;
        held_.back().y = y;
        return;
    }
    held_.push_back({Kind::Move, x, y, {}});
}

void PlayerInput::PointerUp() {
    held_.push_back({Kind::Up, 0.0f, 0.0f, {}});
}
void PlayerInput::KeyDown(std::string_view name) {
    held_.push_back({Kind::KeyDown, 0.0f, 0.0f, std::string(name)});
}
void PlayerInput::KeyUp(std::string_view name) {
    held_.push_back({Kind::KeyUp, 0.0f, 0.0f, std::string(name)});
}

void PlayerInput::Stick(float horizontal, float vertical) {
    if (!held_.empty() && held_.back().kind == Kind::Stick) {
        held_.back().x = horizontal;
        held_.back().y = vertical;
        return;
    }
    held_.push_back({Kind::Stick, horizontal, vertical, {}});
}

void PlayerInput::Focus(bool focused, double runTime) {
    if (!file_) return;
    Write(fmt::format("{{\"time\": {}, \"focus\": {}}}", runTime, focused));
    // No frame runs while paused, so waiting for the flush in OnInput could leave this line in the
    // buffer for the whole pause.
    if (file_) std::fflush(file_);
}

void PlayerInput::OnInput() {
    const double t = engine::Time::GameTimePrecise();
    if (file_) {
        // Shortest round-trip numbers: a replay reads back the very same steps and times.
        Write(fmt::format("{{\"time\": {}, \"dt\": {}}}", t,
                          static_cast<double>(engine::Time::UnscaledDeltaTime())));
        // The written size starts at 0 by 0, so a first frame at 1280 by 720 writes its size;
        // later frames write it on a change.
        if (input_.ScreenWidth() != writtenWidth_ || input_.ScreenHeight() != writtenHeight_) {
            writtenWidth_ = input_.ScreenWidth();
            writtenHeight_ = input_.ScreenHeight();
            Write(fmt::format("{{\"time\": {}, \"screen\": [{}, {}]}}", t, writtenWidth_, writtenHeight_));
        }
    }
    // Each line is made only for a recording: a player's drag moves the pointer in most frames.
    const bool recording = file_ && !failed_;
    for (const Held& e : held_) {
        switch (e.kind) {
        case Kind::Down:
            input_.PointerDown(e.x, e.y);
            // Widening a float to double is exact, so 0.1f is written as 0.10000000149011612 and
            // narrows back to the same float on replay.
            if (recording)
                Write(fmt::format("{{\"time\": {}, \"down\": [{}, {}]}}", t, static_cast<double>(e.x),
                                  static_cast<double>(e.y)));
            break;
        case Kind::Move:
            input_.PointerMove(e.x, e.y);
            if (recording)
                Write(fmt::format("{{\"time\": {}, \"move\": [{}, {}]}}", t, static_cast<double>(e.x),
                                  static_cast<double>(e.y)));
            break;
        case Kind::Up:
            input_.PointerUp();
            if (recording) Write(fmt::format("{{\"time\": {}, \"up\": true}}", t));
            break;
        case Kind::KeyDown:
            input_.KeyDown(e.key);
            if (recording) Write(fmt::format("{{\"time\": {}, \"key_down\": \"{}\"}}", t, e.key));
            break;
        case Kind::KeyUp:
            input_.KeyUp(e.key);
            if (recording) Write(fmt::format("{{\"time\": {}, \"key_up\": \"{}\"}}", t, e.key));
            break;
        case Kind::Stick:
            input_.SetStick(e.x, e.y);
            if (recording)
                Write(fmt::format("{{\"time\": {}, \"stick\": [{}, {}]}}", t, static_cast<double>(e.x),
                                  static_cast<double>(e.y)));
            break;
        }
    }
    held_.clear();
    // Flushed once a frame, so a run that dies early still leaves the lines of its finished
    // frames.
    if (file_) std::fflush(file_);
}

} // namespace app
