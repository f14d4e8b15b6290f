#include "game/cars/CarsComponents.h"

#include "engine/core/Reflection.h"
#include "game/cars/AIInputProvider.h"
#include "game/cars/CarSkinRequester.h"
#include "game/cars/PlayerSpawner.h"
#include "game/cars/SimpleCarMovement.h"

void RegisterCarsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<SimpleCarMovement>("SimpleCarMovement");
    registry.Register<AIInputProvider>("AIInputProvider");
    registry.Register<PlayerSpawner>("PlayerSpawner");
    registry.Register<CarSkinRequester>("CarSkinRequester");
}
