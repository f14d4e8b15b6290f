/*
 * Adds the virtual camera and the brain that shows it to the component registry, one call each.
 */
#include "engine/camera/EngineCameraComponents.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterEngineCameraComponents() {
    ComponentRegistry::Instance().Register<VirtualCamera>();
    ComponentRegistry::Instance().Register<CameraBrain>();
}

} // namespace engine
