#pragma once
// The booster: eating it makes the eater's trail segments stand 0.1 s longer and pulses the trail.
#include "game/consumables/ConsumableBase.h"

class LifeTimeIncreaser : public ConsumableBase {
public:
    static void Describe(engine::TypeBuilder<LifeTimeIncreaser>& t) { t.Inherit<ConsumableBase>(); }

    // Raises the standing time of the first TailSpawner found on the consumer's parent or below it.
    void ApplyEffect(ConsumerBase& consumer) override;
};
