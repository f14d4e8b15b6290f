/*
 * Reports a car that has lost the ground beneath it. Start launches one routine, which subscribes
 * to the state announcements, sleeps until InGame sets IsActive, then casts a ray downward at a
 * fixed interval. The announcements and the routine meet only in IsActive.
 */
#include "game/crashes/GroundDetector.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"

#include <typeinfo>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

namespace {
constexpr float kCheckInterval = 0.3f;
constexpr float kRayLift = 1.0f;
constexpr float kRayLength = 2.0f;
} // namespace

// Compares the exact runtime type, so an object of a derived class answers false.
bool GroundDetector::IsGroundSource() const {
    return typeid(*this) == typeid(GroundDetector);
}

void GroundDetector::Start() {
    StartRoutine(CheckGround());
}

void GroundDetector::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &GroundDetector::GameplayStateChangeEventChannelOnOnStateChange);
}

void GroundDetector::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    IsActive = state == GameplayStates::InGame;
}

engine::Routine GroundDetector::CheckGround() {
    // Subscribing only now means a detector created after InGame was announced never checks.
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &GroundDetector::GameplayStateChangeEventChannelOnOnStateChange);
    co_await engine::WaitUntil{[this] { return IsActive; }};
    while (IsActive) {
        if (!IsAboveGround()) {
            // Cleared before the listeners run, so the loop ends after the next wait unless a new
            // InGame announcement sets it again.
            IsActive = false;
            onDeath_.Invoke(this);
        }
        co_await engine::WaitForSeconds{kCheckInterval};
    }
}

// The lifted origin lets the ray meet ground that lies level with the position or slightly above
// it. At height 0.5 it runs from 1.5 down to -0.5.
bool GroundDetector::IsAboveGround() const {
    const engine::Vec3 origin = transform().Position() + engine::Vec3(0.0f, kRayLift, 0.0f);
    // Only whether there is ground: the first hit ends the search.
    return engine::Physics::Raycast(origin, engine::Vec3(0.0f, -1.0f, 0.0f), kRayLength, groundMask);
}
