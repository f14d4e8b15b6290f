/*
 * Passes each request on to the World of the component's GameObject, so gameObject_ must be set
 * before any of these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) gameObject_->GetWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() { gameObject_->GetWorld().StopRoutinesOf(*this); }

void Component::SkipUpdatesUntil(double gameTime) {
    gameObject_->GetWorld().SkipUpdates(*this, gameTime);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the World is told, so IsEnabledFlag() already gives the new value during
    // OnEnabledChanged.
    enabled_ = enabled;
    gameObject().GetWorld().OnEnabledChanged(*this);
}

} // namespace engine
