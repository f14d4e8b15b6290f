#pragma once
// Registers the UI toolkit's component types.
namespace engine {

void RegisterEngineUiComponents();

} // namespace engine
