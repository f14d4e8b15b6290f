/*
 * Adds up where frame time goes: the probes mark physics and rendering intervals, EndFrame adds
 * the whole frame, and Report turns the sums into shares.
 */
#include "app/FrameProfile.h"

#include <fmt/format.h>

namespace app {

// Both sums share one start mark, so each interval must end before the next starts.
void FrameProfile::Mark(bool start, double& into) {
    const Clock::time_point now = Clock::now();
    if (start)
        markStart_ = now;
    else
        into += std::chrono::duration<double>(now - markStart_).count();
}

void FrameProfile::EndFrame() {
    total_ += std::chrono::duration<double>(Clock::now() - frameStart_).count();
    ++frames_;
}

std::string FrameProfile::Report(int width, int height, const std::string& drawnWith) const {
    const double perFrame = frames_ > 0 ? total_ / static_cast<double>(frames_) : 0.0;
    const double fps = total_ > 0.0 ? static_cast<double>(frames_) / total_ : 0.0;
    const auto share = [&](double part) { return total_ > 0.0 ? 100.0 * part / total_ : 0.0; };
    // Logic is what remains: of 10 s with 1 s physics and 7 s rendering, 2 s or 20%. The clamp
    // prevents a negative share.
    const double logic = std::max(0.0, total_ - physics_ - render_);
    return fmt::format(
        "profile: {} frames at {} x {}, {:.1f} frames per second ({:.2f} ms a frame): game logic "
        "{:.0f}%, physics {:.0f}%, rendering {:.0f}% ({})",
        frames_, width, height, fps, perFrame * 1000.0, share(logic), share(physics_), share(render_),
        drawnWith);
}

} // namespace app
