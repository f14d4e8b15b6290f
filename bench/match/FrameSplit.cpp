#include "FrameSplit.h"

namespace matchbench {

FrameSplit::FrameSplit()
    : head_(*this, Marker::Role::Head), physicsBegin_(*this, Marker::Role::PhysicsBegin),
      physicsEnd_(*this, Marker::Role::PhysicsEnd), tail_(*this, Marker::Role::Tail) {}

void FrameSplit::EndFrame() {
    Clock::time_point end = Clock::now();
    total_ += end - frameStart_;
    // A frame without a tween hook (none here) would leave the whole frame to logic.
    if (tailStart_ > frameStart_) rest_ += end - tailStart_;
}

void FrameSplit::Clear() {
    total_ = physics_ = rest_ = Clock::duration{};
}

void FrameSplit::Marker::OnCompletions() {
    if (role_ == Role::Tail) split_.rest_ += Clock::now() - split_.frameStart_;
}

void FrameSplit::Marker::OnPhysicsStep(float) {
    if (role_ == Role::PhysicsBegin) split_.physicsStart_ = Clock::now();
    if (role_ == Role::PhysicsEnd) split_.physics_ += Clock::now() - split_.physicsStart_;
}

void FrameSplit::Marker::OnContacts() {
    // The contact call-backs run game code too; they are counted with physics.
    OnPhysicsStep(0.0f);
}

void FrameSplit::Marker::OnTweens() {
    if (role_ == Role::Head) split_.tailStart_ = Clock::now();
}

} // namespace matchbench
