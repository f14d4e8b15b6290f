#pragma once
// The game's own work in each frame of a match: the World's step less its render step, so the game
// logic, the physics and their call-backs, without the GPU's drawing. Kept per frame from the match's
// start to its outcome; the page reports the figures to whoever asks (a test, a player's console).
#include "engine/core/World.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace app {

struct FrameWorkFigures {
    std::int64_t frames = 0;
    double medianMs = 0.0, p95Ms = 0.0, maxMs = 0.0;
    double framesPerSecond = 0.0; // frames over the match's wall-clock time
};

class FrameWorkMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Right before and after the renderer in the World's subsystem order.
    engine::Subsystem& RenderStart() { return renderStart_; }
    engine::Subsystem& RenderEnd() { return renderEnd_; }

    // Around World::Step; frames count only while a match runs.
    void BeginFrame();
    void EndFrame();

    // From the match's start to its outcome; a new start forgets the last match.
    void StartMatch();
    void EndMatch();
    bool Measuring() const { return measuring_; }

    // The last (or running) match's figures; all zero before any frame.
    FrameWorkFigures Figures() const;

private:
    class Probe final : public engine::Subsystem {
    public:
        Probe(FrameWorkMeter& meter, bool start) : meter_(meter), start_(start) {}
        void OnRender() override { meter_.MarkRender(start_); }

    private:
        FrameWorkMeter& meter_;
        bool start_;
    };
    void MarkRender(bool start);

    Probe renderStart_{*this, true}, renderEnd_{*this, false};
    bool measuring_ = false;
    Clock::time_point frameStart_{}, renderMark_{}, matchStart_{}, matchEnd_{};
    double renderSeconds_ = 0.0;
    std::vector<float> workMs_;
};

} // namespace app
