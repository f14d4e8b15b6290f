#pragma once
// Registers the rendering types: the definition assets (Material, Curve) and the components
// (MeshFilter, MeshRenderer).
namespace engine {

void RegisterEngineRenderTypes();

} // namespace engine
