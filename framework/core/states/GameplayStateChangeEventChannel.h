#pragma once
// The channel of the gameplay state: requests for a state, and the setter's announcement of each
// state it has stored.
#include "engine/core/Event.h"
#include "framework/core/states/GameplayStates.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

class GameplayStateChangeEventChannel {
public:
    GameplayStateChangeEventChannel() = delete;

    static inline engine::ChannelEvent<GameplayStates> OnRequest;
    static inline engine::ChannelEvent<GameplayStates> OnStateChange;

    // Asks for a state; the setter stores it before this returns and announces it a frame later.
    static void InvokeRequestEvent(GameplayStates state);
    // Announces a stored state; raised by the setter only.
    static void InvokeStateChangeEvent(GameplayStates state);
};

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
