/*
 * Follows the gameplay state event for as long as the object lives, and passes the name of each
 * new state to the listener.
 */
#include "app/StateWatch.h"

#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace app {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

StateWatch::StateWatch(Listener listener) : listener_(std::move(listener)) {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &StateWatch::OnStateChange);
}

StateWatch::~StateWatch() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &StateWatch::OnStateChange);
}

void StateWatch::OnStateChange(GameplayStates state) {
    // Stored before the listener runs, so last_ already names the new state during the call.
    last_ = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStatesName(state);
    if (listener_) listener_(last_);
}

} // namespace app
