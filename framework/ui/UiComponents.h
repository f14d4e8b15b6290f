#pragma once
// Registers the interface framework's component types with the engine's registry.
namespace TolvaneFramework::UI {

void RegisterUiComponents();

} // namespace TolvaneFramework::UI
