#pragma once
// The trigger detector of pick-ups: lists the pick-ups inside its volume and reports the first arrival
// and the last departure.
#include "engine/core/Reflection.h"
#include "framework/detection/DetectorBase.h"
#include "game/consumables/ConsumableBase.h"

class ConsumableDetector : public TolvaneFramework::Detection::Runtime::DetectorBase<ConsumableBase> {
public:
    static void Describe(engine::TypeBuilder<ConsumableDetector>&) {}
};
