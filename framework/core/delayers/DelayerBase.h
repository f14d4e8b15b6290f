#pragma once
// Base of components that measure a wait: the owner feeds elapsed time through DelayTick and polls
// IsDelayCompleted. Time keeps growing past the wait; derived delayers react in
// OnCurrentDurationUpdated.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::Core::Runtime::Delayers {

class DelayerBase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DelayerBase>& t) {
        t.Field("waitDuration", &DelayerBase::waitDuration);
    }

    float WaitDuration() const { return waitDuration; }
    // True once the accumulated time has reached the wait.
    bool IsDelayCompleted() const { return time_ >= waitDuration; }

    // Starts the count again from 0.
    void ResetDelayer();
    // Adds deltaTime (which may be negative) to the count.
    void DelayTick(float deltaTime);
    // A hook for derived delayers; does nothing here.
    virtual void DisableDelayer() {}

protected:
    DelayerBase() = default;

    // Seconds accumulated since the last reset.
    float Time() const { return time_; }
    // Runs after every change of Time.
    virtual void OnCurrentDurationUpdated() {}

private:
    float waitDuration = 0.0f;
    float time_ = 0.0f;
};

} // namespace TolvaneFramework::Core::Runtime::Delayers
