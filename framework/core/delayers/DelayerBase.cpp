/*
 * Keeps a running total of time and calls the derived delayer's hook after each change, resets
 * included.
 */
#include "framework/core/delayers/DelayerBase.h"

namespace TolvaneFramework::Core::Runtime::Delayers {

void DelayerBase::ResetDelayer() {
    time_ = 0.0f;
    OnCurrentDurationUpdated();
}

void DelayerBase::DelayTick(float deltaTime) {
    time_ += deltaTime;
    OnCurrentDurationUpdated();
}

} // namespace TolvaneFramework::Core::Runtime::Delayers
