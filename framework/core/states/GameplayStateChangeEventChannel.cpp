/*
 * Passes state requests and state announcements to two separate events, so a subscriber to one
 * does not hear the other.
 */
#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

void GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates state) {
    OnRequest.Invoke(state);
}

void GameplayStateChangeEventChannel::InvokeStateChangeEvent(GameplayStates state) {
    OnStateChange.Invoke(state);
}

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
