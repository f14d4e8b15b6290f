#pragma once
// A screen switch: raises OnActivationChange(true) when an announced gameplay state lies in
// activeState and OnActivationChange(false) when one does not (while disableOnUnmatched holds).
#include "engine/ui/EditorEvent.h"
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStateListenerBase.h"

namespace TolvaneFramework::UI::Runtime {

class CanvasToggleOnGameplayState : public Core::Runtime::States::Gameplay::GameplayStateListenerBase {
public:
    static void Describe(engine::TypeBuilder<CanvasToggleOnGameplayState>& t) {
        t.Inherit<Core::Runtime::States::Gameplay::GameplayStateListenerBase>().Field(
            "OnActivationChange", &CanvasToggleOnGameplayState::OnActivationChange);
    }

    // Listeners chosen in the scene: true when the state matches, false when it stops matching.
    engine::EditorEvent<bool> OnActivationChange;

    void OnStateMatched() override;
    void OnStateUnMatched() override;
};

} // namespace TolvaneFramework::UI::Runtime
