#pragma once
// The game's own work in each frame of a match: the World's step up to its render step, which comes
// last, so the game logic, the physics and their call-backs, without the GPU's drawing. Kept per frame
// from the match's start to its outcome; the page reports the figures to whoever asks (a test, a
// player's console). One clock read a frame of its own: the frame's start is the host's.
#include "engine/core/World.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace app {

struct FrameWorkFigures {
    std::int64_t frames = 0;
    double medianMs = 0.0, p95Ms = 0.0, maxMs = 0.0;
    double framesPerSecond = 0.0; // frames over the match's wall-clock time
    double multiStepShare = 0.0;  // of the frames, those that ran two fixed steps or more
};

class FrameWorkMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Right before the renderer, the World's last subsystem; it also counts the frame's fixed steps.
    engine::Subsystem& RenderStart() { return renderStart_; }

    // Around World::Step, `start` read right before it; frames count only while a match runs.
    void BeginFrame(Clock::time_point start);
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
        explicit Probe(FrameWorkMeter& meter) : meter_(meter) {}
        void OnRender() override { meter_.MarkRender(); }
        void OnPhysicsStep(float) override { ++meter_.steps_; }

    private:
        FrameWorkMeter& meter_;
    };
    void MarkRender();

    Probe renderStart_{*this};
    bool measuring_ = false;
    bool rendered_ = false; // the render step began in this frame
    int steps_ = 0;         // fixed steps in this frame
    std::int64_t multiStepFrames_ = 0;
    Clock::time_point frameStart_{}, renderStartTime_{}, matchStart_{}, matchEnd_{};
    std::vector<float> workMs_;
};

} // namespace app
