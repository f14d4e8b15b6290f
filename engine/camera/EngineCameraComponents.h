#pragma once
// Registers the camera rig's components (VirtualCamera, CameraBrain).
namespace engine {

void RegisterEngineCameraComponents();

} // namespace engine
