#pragma once
// Registers the camera targeting types, and the camera rig they build on, with the engine's registry.
void RegisterCameraComponents();
