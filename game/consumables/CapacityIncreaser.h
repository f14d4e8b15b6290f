#pragma once
// An empty component among the pick-up types: no data and no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class CapacityIncreaser : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CapacityIncreaser>&) {}
};
