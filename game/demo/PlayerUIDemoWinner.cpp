/*
 * Turns a trigger contact into a request on the gameplay state channel, so this component keeps no
 * state of its own.
 */
#include "game/demo/PlayerUIDemoWinner.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace TolvaneFramework::UI::Examples {

using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using Core::Runtime::States::Gameplay::GameplayStates;

void PlayerUIDemoWinner::OnTriggerEnter(engine::Collider& other) {
    const std::string& name = other.gameObject().Name();
    // The match is exact and case-sensitive: "win" requests nothing.
    if (name == "Win") GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::Win);
    if (name == "Lose") GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::Lose);
}

} // namespace TolvaneFramework::UI::Examples
