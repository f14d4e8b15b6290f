/*
 * Ties a walking action to the gameplay state: the state channel calls the handler with each
 * announced state, and the handler starts or stops the action. Awake and OnDestroy are a pair,
 * naming the same object and method.
 */
#include "game/demo/PlayerDemoUIActionScheduler.h"

#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/demo/PlayerUIDemoMovement.h"

namespace TolvaneFramework::UI::Examples {

using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using Core::Runtime::States::Gameplay::GameplayStates;

void PlayerDemoUIActionScheduler::Awake() {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &PlayerDemoUIActionScheduler::ActivateInitialMovement);
}

void PlayerDemoUIActionScheduler::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &PlayerDemoUIActionScheduler::ActivateInitialMovement);
}

// Any other state passes both tests, so an action already running carries on.
void PlayerDemoUIActionScheduler::ActivateInitialMovement(GameplayStates obj) {
    if (obj == GameplayStates::InGame)
        StartAction<PlayerUIDemoMovement>();
    else if (obj == GameplayStates::Win || obj == GameplayStates::Lose)
        StopActiveAction();
}

} // namespace TolvaneFramework::UI::Examples
