#pragma once
// The plain delayer: the base behaviour and nothing more.
#include "framework/core/delayers/DelayerBase.h"

namespace TolvaneFramework::Core::Runtime::Delayers {

class SimpleDelayer : public DelayerBase {
public:
    static void Describe(engine::TypeBuilder<SimpleDelayer>& t) { t.Inherit<DelayerBase>(); }
};

} // namespace TolvaneFramework::Core::Runtime::Delayers
