#pragma once
// Base of components that follow the gameplay state: hears every announcement from creation to
// destruction and sorts it into matched or unmatched.
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStates.h"
#include "framework/core/states/StateChangeListenerBase.h"

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

class GameplayStateListenerBase : public StateChangeListenerBase<GameplayStates> {
public:
    static void Describe(engine::TypeBuilder<GameplayStateListenerBase>& t) {
        t.Inherit<StateChangeListenerBase<GameplayStates>>();
    }

    // Subscribes CheckStateChange to the announcements; an override calls this one.
    void Awake() override;
    // Unsubscribes it again; an override calls this one.
    void OnDestroy() override;
};

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
