/*
 * Runs the base listener's reaction first, then tells the scene's listeners: true for a match,
 * false for a mismatch.
 */
#include "game/screens/CanvasToggleOnGameplayState.h"

namespace TolvaneFramework::UI::Runtime {

void CanvasToggleOnGameplayState::OnStateMatched() {
    GameplayStateListenerBase::OnStateMatched();
    OnActivationChange.Invoke(true);
}

void CanvasToggleOnGameplayState::OnStateUnMatched() {
    GameplayStateListenerBase::OnStateUnMatched();
    OnActivationChange.Invoke(false);
}

} // namespace TolvaneFramework::UI::Runtime
