#pragma once
// Registers the UI toolkit's component types, and the material type they read.
namespace engine {

void RegisterEngineUiComponents();

} // namespace engine
