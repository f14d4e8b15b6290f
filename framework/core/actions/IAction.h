#pragma once
// Marks a component as an action a scheduler may start; IAction<> takes no data, IAction<T> one
// datum, IAction<T1, T2> two.
#include "framework/core/actions/IActivatiable.h"

namespace TolvaneFramework::Core::Actions {

template <class... Ts> class IAction : public Core::IActivatiable<Ts...> {};

} // namespace TolvaneFramework::Core::Actions
