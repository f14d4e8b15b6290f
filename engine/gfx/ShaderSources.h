#pragma once
// The renderer's GLSL, without a version line (ShaderProgram adds the one for GL 3.3 core or GLES 3.0).
namespace engine::gfx::shaders {

// Meshes: "Lit" (a directional light, hemisphere ambient and a soft highlight, per vertex) and "Unlit"
// share it; uLit blends between the two.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft dark discs on the ground.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing soft particles.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Coloured debug lines.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// Interface images in screen pixels: a tinted texture, and the curtain with its round hole.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kCurtainFragment;

} // namespace engine::gfx::shaders
