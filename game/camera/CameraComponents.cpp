/*
 * Registers PlayerCameraTargetSetter and CameraSwapper with the shared component registry, which
 * makes both types known to the engine.
 */
#include "game/camera/CameraComponents.h"

#include "engine/core/Reflection.h"
#include "game/camera/CameraSwapper.h"
#include "game/camera/PlayerCameraTargetSetter.h"

void RegisterCameraComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerCameraTargetSetter>();
    registry.Register<CameraSwapper>();
}
