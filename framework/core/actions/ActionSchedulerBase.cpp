/*
 * Holds the current action as a pair, a weak component reference and an interface pointer, written
 * together in SetCurrentAndReport and read through CurrentAction.
 */
#include "framework/core/actions/ActionSchedulerBase.h"

namespace TolvaneFramework::Core::Actions {

// The raw pointer stays set when its component is destroyed, so the weak reference is tested
// before it is handed out.
Core::IActivatiableBase* ActionSchedulerBase::CurrentAction() const {
    return currentComponent_ ? currentAction_ : nullptr;
}

void ActionSchedulerBase::StopActiveAction() {
    Core::IActivatiableBase* current = CurrentAction();
    if (!current) return;
    current->Deactivate();
    SetCurrentAndReport(nullptr);
}

// Reports nothing: StartAction calls this first and reports the replacement itself.
void ActionSchedulerBase::DeactivateCurrent() {
    if (Core::IActivatiableBase* current = CurrentAction()) current->Deactivate();
}

void ActionSchedulerBase::SetCurrentAndReport(Core::IActivatiableBase* action) {
    // A null action, or one that is not a component, is recorded and reported as none.
    currentComponent_ = dynamic_cast<engine::Component*>(action);
    currentAction_ = currentComponent_ ? action : nullptr;
    OnCurrentActionChange.Invoke(CurrentAction());
}

} // namespace TolvaneFramework::Core::Actions
