#include "app/FrameWorkMeter.h"

#include <algorithm>
#include <cmath>

namespace app {

void FrameWorkMeter::BeginFrame(Clock::time_point start) {
    rendered_ = false;
    steps_ = 0;
    frameStart_ = start;
}

void FrameWorkMeter::EndFrame() {
    if (!measuring_) return;
    // Nothing follows the render step in a frame; a frame without one ends with the step.
    const Clock::time_point end = rendered_ ? renderStartTime_ : Clock::now();
    const double step = std::chrono::duration<double>(end - frameStart_).count();
    workMs_.push_back(static_cast<float>(std::max(0.0, step) * 1000.0));
    if (steps_ >= 2) ++multiStepFrames_;
}

void FrameWorkMeter::MarkRender() {
    // Read only in the frames that count: a clock read costs the page a call out to JavaScript.
    if (!measuring_ || rendered_) return;
    rendered_ = true;
    renderStartTime_ = Clock::now();
}

void FrameWorkMeter::StartMatch() {
    workMs_.clear();
    multiStepFrames_ = 0;
    measuring_ = true;
    matchStart_ = matchEnd_ = Clock::now();
}

void FrameWorkMeter::EndMatch() {
    if (!measuring_) return;
    measuring_ = false;
    matchEnd_ = Clock::now();
}

FrameWorkFigures FrameWorkMeter::Figures() const {
    FrameWorkFigures figures;
    if (workMs_.empty()) return figures;
    std::vector<float> sorted = workMs_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value that at least p of the frames do not exceed.
    const auto rank = [&](double p) {
        const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return static_cast<double>(sorted[std::min(sorted.size(), std::max<std::size_t>(at, 1)) - 1]);
    };
    figures.frames = static_cast<std::int64_t>(sorted.size());
    figures.medianMs = rank(0.5);
    figures.p95Ms = rank(0.95);
    figures.maxMs = static_cast<double>(sorted.back());
    figures.multiStepShare = static_cast<double>(multiStepFrames_) / static_cast<double>(figures.frames);
    const Clock::time_point end = measuring_ ? Clock::now() : matchEnd_;
    const double seconds = std::chrono::duration<double>(end - matchStart_).count();
    figures.framesPerSecond = seconds > 0.0 ? static_cast<double>(figures.frames) / seconds : 0.0;
    return figures;
}

} // namespace app
