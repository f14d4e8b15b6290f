#include "game/consumables/ConsumablesComponents.h"

#include "engine/core/Reflection.h"
#include "game/consumables/CapacityIncreaser.h"
#include "game/consumables/ConsumableDetector.h"
#include "game/consumables/ConsumerBase.h"
#include "game/consumables/ConsumerMeshDeformer.h"
#include "game/consumables/LifeTimeIncreaser.h"

void RegisterConsumablesComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<LifeTimeIncreaser>("LifeTimeIncreaser");
    registry.Register<ConsumerBase>("ConsumerBase");
    registry.Register<ConsumableDetector>("ConsumableDetector");
    registry.Register<CapacityIncreaser>("CapacityIncreaser");
    registry.Register<ConsumerMeshDeformer>("ConsumerMeshDeformer");
}
