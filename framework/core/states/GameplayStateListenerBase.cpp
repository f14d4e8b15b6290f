/*
 * Ties a listener's subscription to its lifetime: Awake and OnDestroy both build their handler
 * through HandlerOf, so the one removed matches the one added.
 */
#include "framework/core/states/GameplayStateListenerBase.h"

#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {
namespace {
using Listener = StateChangeListenerBase<GameplayStates>;

// The member pointer calls the most derived CheckStateChange.
engine::Handler<GameplayStates> HandlerOf(Listener* listener) {
    return engine::Handler<GameplayStates>::Of(listener, &Listener::CheckStateChange);
}
} // namespace

void GameplayStateListenerBase::Awake() {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(HandlerOf(this));
}

// The channel is static and outlives the listener, so its handler has to go before the object
// does.
void GameplayStateListenerBase::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(HandlerOf(this));
}

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
