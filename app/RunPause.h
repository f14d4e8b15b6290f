#pragma once
// The run's pause: while the window is minimised or hidden, the page is in the background, or an input
// file's focus line says the game has lost focus, no frame runs (game time stands still, nothing
// moves) and every sound holds where it is. Each change is traced: "pause", then "resume" with the
// seconds it lasted.
#include <string>

namespace app {

class RunPause {
public:
    // Pauses or resumes; nothing happens when it already is so. `reason` goes into the trace.
    void Set(bool paused, const char* reason);
    bool Paused() const { return paused_; }
    // While paused: `seconds` more of it have passed.
    void Wait(double seconds) { current_ += seconds; }
    // Every second spent paused so far, the current pause included.
    double PausedSeconds() const { return total_ + current_; }

private:
    bool paused_ = false;
    double total_ = 0.0;
    double current_ = 0.0; // of the pause under way
};

} // namespace app
