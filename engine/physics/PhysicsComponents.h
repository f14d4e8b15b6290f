#pragma once
// Registers the physics component types with the engine's registry, so scene
// data can name them and Instantiate can copy them.
namespace engine {

void RegisterPhysicsComponents();

} // namespace engine
