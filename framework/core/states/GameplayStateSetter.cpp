/*
 * Stores gameplay states and schedules their announcements. A channel request reaches the shared
 * handler and then SetState, which stores what the current setter's ChangeState returns.
 * ChangeState also starts one routine per call, so two requests in a frame leave the later value
 * stored but schedule both announcements.
 */
#include "framework/core/states/GameplayStateSetter.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

// Applies requests from the channel. It stays subscribed for the whole run, and every new setter
// subscribes it once more, so with two setters a request is applied twice.
class GameplayStateSetter::RequestHandler {
public:
    void GameplayStateChangeEventChannelOnOnRequest(GameplayStates value) {
        GameplayStateSetter::SetState(value);
    }
};

GameplayStateSetter::GameplayStateSetter() = default;

void GameplayStateSetter::Awake() {
    // SetState works through instance, so this assignment has to come first or Loading would go to
    // the previous setter or to none.
    instance = this;
    SetState(GameplayStates::Loading);
    GameplayStateChangeEventChannel::OnRequest.Subscribe(
        &SharedRequestHandler(), &RequestHandler::GameplayStateChangeEventChannelOnOnRequest);
}

GameplayStates GameplayStateSetter::ChangeState(GameplayStates value) {
    StartRoutine(InvokeChangeEvent(value));
    return value;
}

void GameplayStateSetter::SetState(GameplayStates value) {
    GameplayStateSetter* setter = instance->Get();
    if (!setter) {
        engine::Log::Warning("Gameplay state request {} not handled: no GameplayStateSetter is alive",
                             GameplayStatesName(value));
        return;
    }
    state = setter->ChangeState(value);
}

GameplayStateSetter::RequestHandler& GameplayStateSetter::SharedRequestHandler() {
    // Static storage keeps the subscribed handler valid after the setter that subscribed it is
    // destroyed.
    static RequestHandler handler;
    return handler;
}

engine::Routine GameplayStateSetter::InvokeChangeEvent(GameplayStates value) {
    // Gives SetState time to store the value first, so listeners that read State during the
    // announcement don't find the old one.
    co_await engine::NextFrame{};
    GameplayStateChangeEventChannel::InvokeStateChangeEvent(value);
}

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
