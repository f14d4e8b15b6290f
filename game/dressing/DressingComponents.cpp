/*
 * Adds the four dressing component types to the engine's component registry, so one call makes all
 * of them known to it.
 */
#include "game/dressing/DressingComponents.h"

#include "engine/core/Reflection.h"
#include "game/dressing/CarWheelRotator.h"
#include "game/dressing/CarWheelTurner.h"
#include "game/dressing/LowPolyMesh.h"
#include "game/dressing/MeshColorSetter.h"

void RegisterDressingComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<MeshColorSetter>();
    registry.Register<CarWheelRotator>();
    registry.Register<CarWheelTurner>();
    registry.Register<LowPolyMesh>();
}
