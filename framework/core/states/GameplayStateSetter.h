#pragma once
// Owns the gameplay state: stores every requested state at once and announces it on
// GameplayStateChangeEventChannel.OnStateChange one frame later. One setter per run is expected.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "framework/core/states/GameplayStates.h"
#include "framework/core/states/StateSetter.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

class GameplayStateSetter : public StateSetter<GameplayStates> {
public:
    GameplayStateSetter();
    static void Describe(engine::TypeBuilder<GameplayStateSetter>&) {}

    // The setter created last; reads as none once it is destroyed.
    static inline engine::PerWorld<engine::Weak<GameplayStateSetter>> instance;

    // The current state at any moment (0 before the first setter exists).
    static GameplayStates State() { return state; }

    // Takes over as instance, stores Loading and starts serving requests.
    void Awake() override;
    // Schedules the announcement of value for the next frame; stores value unchanged.
    GameplayStates ChangeState(GameplayStates value) override;

private:
    class RequestHandler;

    // Stores instance's answer to value; only the setter and its request handler write the state.
    static void SetState(GameplayStates value);
    // The one handler shared by every setter, made on first use.
    static RequestHandler& SharedRequestHandler();

    engine::Routine InvokeChangeEvent(GameplayStates value);
};

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
