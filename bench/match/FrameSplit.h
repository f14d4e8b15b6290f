#pragma once
// Splits the cost of World frames into physics, game logic and the rest without touching the World:
// marker subsystems stamp the time at their place in the frame, around the physics world's hooks and
// at the edges of the frame's own work. Install the markers in the order the rig adds subsystems.
#include "engine/core/World.h"

#include <chrono>

namespace matchbench {

class FrameSplit {
public:
    using Clock = std::chrono::steady_clock;

    FrameSplit();
    FrameSplit(const FrameSplit&) = delete;
    FrameSplit& operator=(const FrameSplit&) = delete;

    // Goes first in the World's subsystems: its tween hook starts the frame's tail (tweens, late
    // update, deferred destruction, render).
    engine::Subsystem& Head() { return head_; }
    // Goes right before and right after the physics world: the physics step and the contact call-backs.
    engine::Subsystem& PhysicsBegin() { return physicsBegin_; }
    engine::Subsystem& PhysicsEnd() { return physicsEnd_; }
    // Goes last: its completion hook ends the frame's head (input, SDK tick, asset completions).
    engine::Subsystem& Tail() { return tail_; }

    // Bracket each World::Step.
    void BeginFrame() { frameStart_ = Clock::now(); }
    void EndFrame();

    // Totals over the frames bracketed so far.
    Clock::duration Total() const { return total_; }
    Clock::duration Physics() const { return physics_; }
    // Input, completions, tweens, late update, destruction and render.
    Clock::duration Rest() const { return rest_; }
    // Starts, fixed updates, updates and routines, with the queries they make.
    Clock::duration Logic() const { return total_ - physics_ - rest_; }
    void Clear();

private:
    struct Marker final : engine::Subsystem {
        enum class Role { Head, PhysicsBegin, PhysicsEnd, Tail };
        Marker(FrameSplit& split, Role role) : split_(split), role_(role) {}
        void OnCompletions() override;
        void OnPhysicsStep(float) override;
        void OnContacts() override;
        void OnTweens() override;

    private:
        FrameSplit& split_;
        Role role_;
    };

    Marker head_, physicsBegin_, physicsEnd_, tail_;
    Clock::time_point frameStart_{}, physicsStart_{}, tailStart_{};
    Clock::duration total_{}, physics_{}, rest_{};
};

} // namespace matchbench
