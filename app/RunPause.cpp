/*
 * Switches the run between paused and running, holds the audio meanwhile, and reports each change
 * to the log and the trace.
 */
#include "app/RunPause.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/trace/Trace.h"

namespace app {

void RunPause::Set(bool paused, const char* reason) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        current_ = 0.0;
        engine::Audio::Pause();
        engine::Log::Info("host: paused ({})", reason);
        engine::Trace::Write("pause", {{"reason", reason}});
        return;
    }
    // The finished pause moves into the total: 3 s before plus 2 s now becomes 5.
    total_ += current_;
    engine::Audio::Resume();
    engine::Log::Info("host: resumed ({}) after {:.3f} s", reason, current_);
    engine::Trace::Write("resume", {{"reason", reason}, {"paused", current_}});
    current_ = 0.0;
}

} // namespace app
