#include "game/camera/CameraComponents.h"

#include "engine/camera/EngineCameraComponents.h"
#include "engine/core/Reflection.h"
#include "game/camera/CameraSwapper.h"
#include "game/camera/PlayerCameraTargetSetter.h"

void RegisterCameraComponents() {
    engine::RegisterEngineCameraComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerCameraTargetSetter>();
    registry.Register<CameraSwapper>();
}
