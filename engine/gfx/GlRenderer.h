#pragma once
// Draws a World's frame with OpenGL in its render step: the main camera's view of every mesh and
// skinned mesh renderer (opaque first, then see-through ones far to near), soft blob shadows on the
// ground, particles, debug lines when asked, and last the interface images by canvas order, the
// loading curtain among them. Needs a current GL 3.3 core or GLES 3.0 context with LoadGl done.
#include "engine/core/World.h"
#include "engine/gfx/MeshCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/StreamBuffer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Image;
class Text;
class Material;
class Renderer;
} // namespace engine

namespace engine::gfx {

struct GlRendererOptions {
    std::string assetsRoot = "assets"; // where sprite files are looked up
};

// What the last frame took.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int images = 0;
};

class GlRenderer final : public Subsystem {
public:
    GlRenderer(World& world, GlRendererOptions options);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Whether every program built; a renderer that is not ready draws nothing.
    bool Ready() const { return ready_; }
    // The size of the surface drawn to, in pixels.
    void SetViewportSize(int width, int height);
    int ViewportWidth() const { return width_; }
    int ViewportHeight() const { return height_; }
    // Off: the render step draws nothing (a headless run that wants a picture of one frame only).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool Drawing() const { return drawing_; }
    // The debug lines (the game's probes, collider outlines), for development views.
    void SetDebugLines(bool on) { debugLines_ = on; }
    // Waits for the GPU at the end of each frame, so timings of the render step are the frame's.
    void SetFinishEachFrame(bool on) { finish_ = on; }

    // Draws the frame now.
    void DrawFrame();
    const FrameStats& LastFrame() const { return stats_; }

    void OnRender() override;

private:
    struct DrawItem;
    struct ImageItem;
    void CollectMeshes(const Camera& camera);
    void AddRenderer(engine::Renderer& renderer, const MeshCache::Gpu* gpu, const Vec3& boundsCenter,
                     const Vec3& cameraPosition);
    void DrawMeshes(const std::vector<DrawItem>& items, const Mat4& viewProj, const Vec3& cameraPosition);
    void DrawShadows(const Mat4& viewProj);
    void DrawParticles(const Mat4& viewProj, const Camera& camera);
    void DrawDebugLines(const Mat4& viewProj);
    void DrawInterface();
    void CollectImages(GameObject& object, int order);
    void DrawText(const Text& text, Vec2 screen);
    // The framebuffer a frame is drawn into: one of kSamples samples of the viewport's size, or 0 (the
    // window's own) on GLES (the page's canvas is multisampled itself) or where no such target can be made.
    GLuint FrameTarget();
    void ReleaseTarget();
    float ShaderLitFactor(const Material* material);

    World& world_;
    GlRendererOptions options_;
    bool ready_ = false;
    bool drawing_ = true;
    bool debugLines_ = false;
    bool finish_ = false;
    int width_ = 1;
    int height_ = 1;
    FrameStats stats_;

    ShaderProgram meshProgram_, shadowProgram_, particleProgram_, lineProgram_, uiProgram_, curtainProgram_;
    MeshCache meshes_;
    TextureCache textures_;
    std::unique_ptr<StreamBuffer> shadowBuffer_, particleBuffer_, lineBuffer_, uiBuffer_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<ImageItem> images_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Vec2> fillShape_;
    std::vector<Vec4> sliceShape_;
    GLuint fontTexture_ = 0; // the font atlas, made on the first text drawn
    // 4x multisampling: edges of cars and segments are not stair-stepped.
    static constexpr int kSamples = 4;
    bool ownTarget_ = true; // false once the window is found multisampled or a target fails
    GLuint targetFbo_ = 0, targetColour_ = 0, targetDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::vector<std::string> warnedShaders_;
};

} // namespace engine::gfx
