#pragma once
// Where a frame's time goes, by a simple timer split: the physics step and its contact call-backs, the
// render step (and showing the frame), and the rest of the frame, which is game logic. Probes are
// subsystems placed right before and after the physics world and the renderer.
#include "engine/core/World.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;

    // Before and after the physics world in the World's subsystem order.
    engine::Subsystem& PhysicsStart() { return physicsStart_; }
    engine::Subsystem& PhysicsEnd() { return physicsEnd_; }
    // Before and after the renderer.
    engine::Subsystem& RenderStart() { return renderStart_; }
    engine::Subsystem& RenderEnd() { return renderEnd_; }

    // Around each frame (World::Step and showing the frame); time spent showing counts as rendering.
    void BeginFrame() { frameStart_ = Clock::now(); }
    void AddPresent(double seconds) { render_ += seconds; }
    void EndFrame();

    std::int64_t Frames() const { return frames_; }
    double TotalSeconds() const { return total_; }
    double PhysicsSeconds() const { return physics_; }
    double RenderSeconds() const { return render_; }
    // "profile: 600 frames at 540 x 960, 212.4 frames per second (4.71 ms a frame): game logic 18%,
    // physics 9%, rendering 73% (llvmpipe ...)", the last part naming what drew the frames.
    std::string Report(int width, int height, const std::string& drawnWith) const;

private:
    // Marks a moment in one of the World's steps.
    class Probe final : public engine::Subsystem {
    public:
        Probe(FrameProfile& profile, bool start, bool physics)
            : profile_(profile), start_(start), physics_(physics) {}
        void OnPhysicsStep(float) override {
            if (physics_) profile_.Mark(start_, profile_.physics_);
        }
        void OnContacts() override {
            if (physics_) profile_.Mark(start_, profile_.physics_);
        }
        void OnRender() override {
            if (!physics_) profile_.Mark(start_, profile_.render_);
        }

    private:
        FrameProfile& profile_;
        bool start_;
        bool physics_;
    };
    void Mark(bool start, double& into);

    Probe physicsStart_{*this, true, true}, physicsEnd_{*this, false, true};
    Probe renderStart_{*this, true, false}, renderEnd_{*this, false, false};
    Clock::time_point frameStart_{};
    Clock::time_point markStart_{};
    std::int64_t frames_ = 0;
    double total_ = 0.0, physics_ = 0.0, render_ = 0.0;
};

} // namespace app
