#pragma once
// Registers the rendering definition asset types (Material) with the definition registry.
namespace engine {

void RegisterEngineRenderTypes();

} // namespace engine
