#include "game/GameComponents.h"

#include "engine/core/Reflection.h"
#include "game/arena/PlayGroundGenerator.h"
#include "game/cars/CarsComponents.h"

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayGroundGenerator>("PlayGroundGenerator");
    RegisterCarsComponents();
}
