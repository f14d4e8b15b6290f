#pragma once
// Keeps at most one current action among the action components on its object and below it:
// starting one stops the current one, and each change is reported.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/core/actions/IAction.h"
#include "framework/core/actions/IActivatiableBase.h"

namespace TolvaneFramework::Core::Actions {

class ActionSchedulerBase : public engine::Behaviour {
public:
    // Raised with the new current action, or with none (nullptr).
    engine::Event<Core::IActivatiableBase*> OnCurrentActionChange;

    // The current action; none at start and once its component is destroyed.
    Core::IActivatiableBase* CurrentAction() const;

    // Starts the action component of kind T; false when T is current and not rapidly activable.
    template <class T> bool StartAction() {
        if (RefusesRestart<T>()) return false;
        DeactivateCurrent();
        auto* action = dynamic_cast<IAction<>*>(GetComponentInChildren<T>());
        if (action) action->Activate();
        SetCurrentAndReport(action);
        return true;
    }

    // The same for an action taking one datum; it gets this call's own copy of t2.
    template <class T, class T2> bool StartAction(T2 t2) {
        if (RefusesRestart<T>()) return false;
        DeactivateCurrent();
        auto* action = dynamic_cast<IAction<T2>*>(GetComponentInChildren<T>());
        if (action) action->Activate(t2);
        SetCurrentAndReport(action);
        return true;
    }

    // Stops the current action and reports none; does nothing without one.
    void StopActiveAction();

protected:
    ActionSchedulerBase() = default;

private:
    template <class T> bool RefusesRestart() const {
        Core::IActivatiableBase* current = CurrentAction();
        return current && dynamic_cast<T*>(current) && !current->RapidlyActivable();
    }
    void DeactivateCurrent();
    void SetCurrentAndReport(Core::IActivatiableBase* action);

    // Actions are components; the weak reference drops an action whose component is gone.
    engine::Weak<engine::Component> currentComponent_;
    Core::IActivatiableBase* currentAction_ = nullptr;
};

} // namespace TolvaneFramework::Core::Actions
