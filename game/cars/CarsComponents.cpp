/*
 * Makes the car code known to the engine: five component types go to the component registry, while
 * DifficultyTable, being a definition asset and not a component, goes to the definition registry.
 */
#include "game/cars/CarsComponents.h"

#include "engine/assets/DefinitionRegistry.h"
#include "engine/core/Reflection.h"
#include "game/cars/AIInputProvider.h"
#include "game/cars/CarSkinRequester.h"
#include "game/cars/DifficultyApplier.h"
#include "game/cars/DifficultyTable.h"
#include "game/cars/PlayerSpawner.h"
#include "game/cars/SimpleCarMovement.h"

void RegisterCarsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<SimpleCarMovement>();
    registry.Register<AIInputProvider>();
    registry.Register<PlayerSpawner>();
    registry.Register<CarSkinRequester>();
    registry.Register<DifficultyApplier>();
    engine::DefinitionRegistry::Instance().Register<DifficultyTable>();
}
