#pragma once
// Base of the component that owns the current value of a state enumeration T. The value is
// shared by every setter of the same T.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <type_traits>

namespace TolvaneFramework::Core::Runtime::States {

template <class T> class StateSetter : public engine::Behaviour {
    static_assert(std::is_enum_v<T>, "a state is an enumeration");

public:
    // The stored state of T; 0 until a setter stores one.
    static inline engine::PerWorld<T> state;

    // Creation: a setter takes over the state here.
    void Awake() override = 0;
    // Applies a requested value; returns the value to store.
    virtual T ChangeState(T value) = 0;

protected:
    StateSetter() = default;
};

} // namespace TolvaneFramework::Core::Runtime::States
