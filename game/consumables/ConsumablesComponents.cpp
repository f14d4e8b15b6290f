/*
 * Adds the concrete pick-up, eater, detector and mouth components to the engine's shared registry
 * in turn; the abstract ConsumableBase gets no entry of its own.
 */
#include "game/consumables/ConsumablesComponents.h"

#include "engine/core/Reflection.h"
#include "game/consumables/CapacityIncreaser.h"
#include "game/consumables/ConsumableDetector.h"
#include "game/consumables/ConsumerBase.h"
#include "game/consumables/ConsumerMeshDeformer.h"
#include "game/consumables/LifeTimeIncreaser.h"

void RegisterConsumablesComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<LifeTimeIncreaser>();
    registry.Register<ConsumerBase>();
    registry.Register<ConsumableDetector>();
    registry.Register<CapacityIncreaser>();
    registry.Register<ConsumerMeshDeformer>();
}
