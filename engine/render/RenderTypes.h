#pragma once
// Registers the rendering types: the definition assets (Material, Curve) and the components
// (MeshFilter, Renderer as the base of MeshRenderer and SkinnedMeshRenderer, Camera, Light, BlobShadow,
// ParticleSystem).
namespace engine {

void RegisterEngineRenderTypes();

} // namespace engine
