#pragma once
// Base of components that act when a state of T is announced: states inside activeState (all of
// their flags) count as matched, every other one as unmatched.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <type_traits>

namespace TolvaneFramework::Core::Runtime::States {

template <class T> class StateChangeListenerBase : public engine::Behaviour {
    static_assert(std::is_enum_v<T>, "a state is an enumeration");

public:
    static void Describe(engine::TypeBuilder<StateChangeListenerBase>& t) {
        t.Field("activeState", &StateChangeListenerBase::activeState);
        t.Field("disableOnUnmatched", &StateChangeListenerBase::disableOnUnmatched);
    }

    // Called when a state takes effect.
    virtual void OnStateMatched() {}
    virtual void OnStateUnMatched() {}
    // Sorts a new state into matched or unmatched and calls the matching operation.
    virtual void CheckStateChange(T newState) {
        using Bits = std::underlying_type_t<T>;
        const auto wanted = static_cast<Bits>(newState);
        if ((static_cast<Bits>(activeState) & wanted) == wanted && IsConditionMet()) {
            OnStateMatched();
            return;
        }
        if (disableOnUnmatched) OnStateUnMatched();
    }
    // An extra condition for a match; asked only when the flags fit.
    virtual bool IsConditionMet() { return true; }

protected:
    StateChangeListenerBase() = default;

    // "State that we use as condition for do things"
    T activeState{};
    // "Should set true if you want to do things on active state not matched new state"
    bool disableOnUnmatched = true;
};

} // namespace TolvaneFramework::Core::Runtime::States
