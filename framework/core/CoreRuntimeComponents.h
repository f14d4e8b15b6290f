#pragma once
// Registers the application frame's component types with the engine's registry.
namespace TolvaneFramework::Core {

void RegisterCoreRuntimeComponents();

} // namespace TolvaneFramework::Core
