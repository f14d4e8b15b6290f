#pragma once
// Something that can be activated with the data Ts (none, one or two items, passed by reference).
// IActivatiable<> is the form without data.
#include "framework/core/actions/IActivatiableBase.h"

namespace TolvaneFramework::Core::Core {

template <class... Ts> class IActivatiable : public virtual IActivatiableBase {
    static_assert(sizeof...(Ts) <= 2, "an activation takes at most two data");

public:
    virtual void Activate(Ts&... data) = 0;
};

} // namespace TolvaneFramework::Core::Core
