#pragma once
// Registers the camera targeting types with the engine's registry.
void RegisterCameraComponents();
