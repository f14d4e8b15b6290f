/*
 * Draws the loaded world into the window once per OnRender call. DrawFrame runs the passes in a
 * set order: opaque meshes, then blended shadows, see-through meshes, particles and optional debug
 * lines, and last the interface on top. Each pass gathers enabled components afresh into reused
 * vectors or stream buffers, so little is carried from frame to frame beyond GPU resources. The
 * passes share GL state: DrawFrame sets blending, depth and culling before each one, and a pass
 * moved elsewhere would inherit the wrong settings. Desktop GL draws into a multisampled target
 * that is resolved into the window at the end.
 */
#include "engine/gfx/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gfx/ShaderSources.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::gfx {

// One draw of one mesh with one material slot, its values already looked up so that DrawMeshes
// needs nothing from the scene. The gpu pointer is borrowed from the mesh cache, so an item is
// only good for the frame that collected it.
struct GlRenderer::DrawItem {
    const MeshCache::Gpu* gpu;
    Mat4 model;
    glm::mat3 normalMatrix;
    Vec4 color;
    // 1 for lit and 0 for unlit, as ShaderLitFactor gives it.
    float lit;
    float smoothness;
    bool cull;
    bool mirrored; // a negative scale turns the winding around
    // From the camera to the middle of the mesh's bounds, in world units; the sort key of the
    // see-through list.
    float distance;
};

// One interface element waiting to be drawn. The order comes from the nearest enabled canvas at or
// above it, and the sequence is its place in the tree walk, which settles ties because std::sort
// does not keep equal elements in order.
struct GlRenderer::ImageItem {
    int order;
    int sequence;
    Image* image; // one of these two
    Text* text;
};

namespace {

constexpr const char* kBaseColor = "_BaseColor";
constexpr const char* kCircleRadius = "_CircleRadius";
constexpr const char* kCurtainShader = "UI/Curtain";
// When no camera is there (between scenes): the curtain's world is a soft sky.
const Color kNoCameraColor{0.75f, 0.86f, 0.96f, 1.0f};
// When the scene has no light: a sun from above, behind the viewer's left shoulder.
const Vec3 kDefaultLightDirection = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
const Vec3 kDefaultLightColor{0.62f, 0.6f, 0.57f};
const Vec3 kDefaultAmbient{0.44f, 0.47f, 0.53f};
const Vec4 kShadowColor{0.10f, 0.12f, 0.22f, 1.0f};
// The share of a sprite's side that its nine-slice corners take (the built-in rounded box's corner).
constexpr float kSliceUv = 0.25f;
constexpr float kShadowLift = 0.02f; // above the floor's top, against depth fighting
constexpr float kShadowCast = 0.6f;  // how far a disc moves with the light per unit of height
constexpr float kDefaultSmoothness = 0.3f;

// Appends one vertex as bare floats. Their number and order have to match the layout its buffer
// was given in the constructor: 6 for shadows, 10 for particles, 7 for lines and 4 for the
// interface.
void PushVertex(std::vector<float>& data, std::initializer_list<float> values) {
    data.insert(data.end(), values);
}

// Two triangles of a quad from its four corners a b c d (in order round it), each with its own extras.
template <class Corner> void PushQuad(std::vector<float>& data, Corner corner) {
    // The triangles a b c and a c d share the diagonal a-c. Its corners are written twice because
    // these buffers are drawn without indices, so a quad takes six vertices.
    for (int i : {0, 1, 2, 0, 2, 3})
        corner(data, i);
}

} // namespace

// Needs a current context and a successful LoadGl, as it compiles shaders at once and asks
// IsGlesContext which kind to build. The textures_ member reads options_, not the moved-from
// parameter, so options_ has to be declared before it in the class.
GlRenderer::GlRenderer(World& world, GlRendererOptions options)
    : world_(world), options_(std::move(options)), textures_(options_.assetsRoot) {
    const bool gles = IsGlesContext();
    using namespace shaders;
    // The chain stops at the first program that fails to build. That leaves ready_ false for good,
    // and DrawFrame then returns before it touches GL.
    ready_ = meshProgram_.Build("Lit", kMeshVertex, kMeshFragment, gles) &&
             shadowProgram_.Build("Shadow", kShadowVertex, kShadowFragment, gles) &&
             particleProgram_.Build("Particles", kParticleVertex, kParticleFragment, gles) &&
             lineProgram_.Build("Lines", kLineVertex, kLineFragment, gles) &&
             uiProgram_.Build("UI/Default", kUiVertex, kUiFragment, gles) &&
             curtainProgram_.Build(kCurtainShader, kUiVertex, kCurtainFragment, gles);
    // Each list gives the floats per vertex attribute. The 3 + 3 here are the position, then the
    // corner's x and y with the opacity.
    shadowBuffer_ = std::make_unique<StreamBuffer>(std::initializer_list<int>{3, 3});
    particleBuffer_ = std::make_unique<StreamBuffer>(std::initializer_list<int>{3, 3, 4});
    lineBuffer_ = std::make_unique<StreamBuffer>(std::initializer_list<int>{3, 4});
    uiBuffer_ = std::make_unique<StreamBuffer>(std::initializer_list<int>{2, 2});
}

// The context has to be current still, as these are GL calls. Without ready_ no frame got as far
// as making a target, so there is none to release.
GlRenderer::~GlRenderer() {
    if (fontTexture_) gl.DeleteTextures(1, &fontTexture_);
    if (ready_) ReleaseTarget();
}

// Takes sizes below 1 as 1, since a minimised window can report 0 and the height divides the
// aspect ratio. The multisampled target is not touched here; FrameTarget notices the new size in
// the next frame.
void GlRenderer::SetViewportSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void GlRenderer::OnRender() {
    if (drawing_) DrawFrame();
}

// Maps a material to the lit factor of the one mesh shader. An unknown shader name counts as lit
// and is warned about once per name, not per material, or the log would grow with each frame.
float GlRenderer::ShaderLitFactor(const Material* material) {
    if (!material || material->shader == "Lit" || material->shader.empty()) return 1.0f;
    if (material->shader == "Unlit") return 0.0f;
    if (std::find(warnedShaders_.begin(), warnedShaders_.end(), material->shader) == warnedShaders_.end()) {
        warnedShaders_.push_back(material->shader);
        Log::Warning(
            "Renderer: material '{}' asks for shader '{}', which meshes do not have; drawn as \"Lit\"",
            material->DisplayName(), material->shader);
    }
    return 1.0f;
}

// Queues one item per material slot, in the opaque or the see-through list. A mesh with no GPU
// data or no indices is left out.
void GlRenderer::AddRenderer(engine::Renderer& renderer, const MeshCache::Gpu* gpu, const Vec3& boundsCenter,
                             const Vec3& cameraPosition) {
    if (!gpu || gpu->indexCount == 0) return;
    const Mat4 model = renderer.transform().LocalToWorldMatrix();
    const glm::mat3 basis(model);
    // The sign also tells whether the scale mirrors the mesh. Scale (-1, 1, 1) gives -1 and turns
    // the winding round, while (-1, -1, 1) gives +1 and keeps it.
    const float det = glm::determinant(basis);
    // A flattened object (scaled to 0 on some axis) has no inverse: its own basis is near enough.
    const glm::mat3 normalMatrix = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(basis)) : basis;
    const float distance = glm::length(Vec3(model * Vec4(boundsCenter, 1.0f)) - cameraPosition);
    // At least one, so a renderer without materials is still drawn, with a null material that
    // counts as lit.
    const std::size_t slots = std::max<std::size_t>(renderer.MaterialCount(), 1);
    // A mesh without parts draws once per material, as extra materials draw the whole mesh again.
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const Material* material =
            slot < renderer.MaterialCount() ? renderer.SharedMaterials()[slot].get() : nullptr;
        // For _Cull, 0 shows both sides; other values, the default 2 among them, hide back faces.
        DrawItem item{gpu,
                      model,
                      normalMatrix,
                      renderer.EffectiveColor(kBaseColor, slot),
                      ShaderLitFactor(material),
                      renderer.EffectiveFloat("_Smoothness", slot, kDefaultSmoothness),
                      renderer.EffectiveFloat("_Cull", slot, 2.0f) != 0.0f,
                      det < 0.0f,
                      distance};
        // The margin below 1 keeps a colour opaque when rounding has cost it a little alpha. A
        // _Surface of 1 asks for the blended pass even at full alpha.
        const bool seeThrough = item.color.a < 0.999f || renderer.EffectiveFloat("_Surface", slot) == 1.0f;
        (seeThrough ? transparent_ : opaque_).push_back(item);
    }
}

// Rebuilds both lists from the enabled renderers. Opaque items stay in the order found, as the
// depth test sorts them out.
void GlRenderer::CollectMeshes(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    const Vec3 eye = camera.transform().Position();
    for (MeshRenderer* renderer : EnabledList<MeshRenderer>::Of(world_)) {
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        AddRenderer(*renderer, meshes_.Get(filter->SharedMesh()), filter->SharedMesh()->GetBounds().center,
                    eye);
    }
    for (SkinnedMeshRenderer* renderer : EnabledList<SkinnedMeshRenderer>::Of(world_)) {
        const Mesh* mesh = renderer->CurrentMesh();
        if (!mesh) continue;
        // A skinned renderer showing its shared mesh uses the same cache entry as other users of
        // that mesh. Any other current mesh belongs to this renderer alone, so it is cached under
        // the renderer's id.
        const MeshCache::Gpu* gpu = mesh == renderer->SharedMesh().get() ? meshes_.Get(renderer->SharedMesh())
                                                                         : meshes_.Get(renderer->Id(), *mesh);
        AddRenderer(*renderer, gpu, mesh->GetBounds().center, eye);
    }
    // Farthest first: blending mixes with what is already there, and this pass writes no depth
    // that could correct a wrong order.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Serves both the opaque and the see-through list; the caller sets depth and blending beforehand.
// After drawing it leaves culling on with clockwise fronts, but an empty list returns early and
// changes no state.
void GlRenderer::DrawMeshes(const std::vector<DrawItem>& items, const Mat4& viewProj,
                            const Vec3& cameraPosition) {
    if (items.empty()) return;
    Vec3 lightDirection = kDefaultLightDirection, lightColor = kDefaultLightColor, ambient = kDefaultAmbient;
    // A main light replaces all three defaults together, the ambient colour included.
    if (const Light* light = Light::Main(world_)) {
        lightDirection = math::normalise(light->Direction());
        lightColor = Vec3(light->color) * light->intensity;
        ambient = Vec3(light->ambientColor);
    }
    meshProgram_.Use();
    meshProgram_.Set(Uniform::ViewProj, viewProj);
    meshProgram_.Set(Uniform::LightDir, lightDirection);
    meshProgram_.Set(Uniform::LightColor, lightColor);
    meshProgram_.Set(Uniform::Ambient, ambient);
    meshProgram_.Set(Uniform::CameraPos, cameraPosition);
    // State is only touched when it changes: every change costs a software rasteriser dearly.
    bool cull = true, mirrored = false;
    gl.Enable(GL_CULL_FACE);
    // Front faces wind clockwise on screen (the engine's face normals point out of clockwise faces).
    gl.FrontFace(GL_CW);
    // Lit factors are 0 or 1, so starting at -1 makes the first item send its value.
    float lit = -1.0f, smoothness = -1.0f;
    for (const DrawItem& item : items) {
        meshProgram_.Set(Uniform::Model, item.model);
        meshProgram_.Set(Uniform::NormalMatrix, item.normalMatrix);
        meshProgram_.Set(Uniform::BaseColor, item.color);
        if (item.lit != lit) meshProgram_.Set(Uniform::Lit, lit = item.lit);
        if (item.smoothness != smoothness)
            meshProgram_.Set(Uniform::Smoothness, smoothness = item.smoothness);
        if (item.cull != cull) {
            // The assignment is meant: it records the new state and tests it in one go.
            if ((cull = item.cull))
                gl.Enable(GL_CULL_FACE);
            else
                gl.Disable(GL_CULL_FACE);
        }
        if (item.mirrored != mirrored) gl.FrontFace((mirrored = item.mirrored) ? GL_CCW : GL_CW);
        // The vertex array brings its index buffer along, so the null pointer below means offset 0
        // in that buffer.
        gl.BindVertexArray(item.gpu->vao);
        gl.DrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += item.gpu->indexCount / 3;
    }
    gl.FrontFace(GL_CW);
    gl.Enable(GL_CULL_FACE);
}

// Lays all blob shadows as flat quads at height kShadowLift, which takes the floor to be at y = 0,
// and draws them in one call.
void GlRenderer::DrawShadows(const Mat4& viewProj) {
    const Light* light = Light::Main(world_);
    const Vec3 lightAway = light ? math::normalise(light->Direction()) : kDefaultLightDirection;
    std::vector<float>& data = shadowBuffer_->Data();
    shadowBuffer_->Clear();
    // Places one disc. With the default light, whose direction is about (0.30, -0.87, 0.39), a
    // centre 2 units up slides by 0.6 * 2 = 1.2 times x and z, so about 0.36 and 0.47. A centre
    // below the floor does not slide.
    const auto add = [&](const Transform& t, const Vec3& offset, float radius, float opacity) {
        const Vec3 scale = t.LossyScale();
        Vec3 center = t.Position() + t.Rotation() * offset;
        const float alpha = BlobShadow::OpacityAtHeight(opacity, center.y);
        // Cast a little away from the light, the way it falls.
        center += Vec3(lightAway.x, 0.0f, lightAway.z) * (kShadowCast * std::max(center.y, 0.0f));
        // The larger of the two ground scales, so the disc stays round under an uneven scale; abs
        // allows for mirrored objects.
        const float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
        // Written as a negation so that a radius that is not a number is dropped too.
        if (alpha <= 0.0f || !(r > 0.0f)) return;
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        PushQuad(data, [&](std::vector<float>& out, int i) {
            PushVertex(out, {center.x + corners[i][0] * r, kShadowLift, center.z + corners[i][1] * r,
                             corners[i][0], corners[i][1], alpha});
        });
    };
    for (BlobShadow* shadow : EnabledList<BlobShadow>::Of(world_))
        add(shadow->transform(), shadow->offset, shadow->radius, shadow->opacity);
    if (data.empty()) return;
    shadowProgram_.Use();
    shadowProgram_.Set(Uniform::ViewProj, viewProj);
    shadowProgram_.Set(Uniform::Color, kShadowColor);
    shadowBuffer_->Upload();
    gl.DrawArrays(GL_TRIANGLES, 0, shadowBuffer_->VertexCount());
    ++stats_.drawCalls;
}

// Puts the particles of all systems into one buffer and one draw call. The six vertices of a
// particle share its centre and differ only in the corner; the camera's right and up vectors go
// along as uniforms so that the quads can face the viewer.
void GlRenderer::DrawParticles(const Mat4& viewProj, const Camera& camera) {
    std::vector<float>& data = particleBuffer_->Data();
    particleBuffer_->Clear();
    for (ParticleSystem* system : EnabledList<ParticleSystem>::Of(world_)) {
        for (const Particle& p : system->Particles()) {
            const Vec3 c = system->WorldPosition(p);
            const Color color = system->CurrentColor(p);
            const float size = system->CurrentSize(p);
            // Skipped before the count below, so the statistics hold only particles that are
            // drawn.
            if (size <= 0.0f || color.a <= 0.0f) continue;
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            PushQuad(data, [&](std::vector<float>& out, int i) {
                PushVertex(out, {c.x, c.y, c.z, corners[i][0], corners[i][1], size, color.r, color.g, color.b,
                                 color.a});
            });
            ++stats_.particles;
        }
    }
    if (data.empty()) return;
    const Transform& eye = camera.transform();
    particleProgram_.Use();
    particleProgram_.Set(Uniform::ViewProj, viewProj);
    particleProgram_.Set(Uniform::CameraRight, eye.Right());
    particleProgram_.Set(Uniform::CameraUp, eye.Up());
    particleBuffer_->Upload();
    gl.DrawArrays(GL_TRIANGLES, 0, particleBuffer_->VertexCount());
    ++stats_.drawCalls;
}

// Two vertices per line, both in the line's colour. The caller has switched the depth test off.
void GlRenderer::DrawDebugLines(const Mat4& viewProj) {
    std::vector<float>& data = lineBuffer_->Data();
    lineBuffer_->Clear();
    for (const DebugLine& line : DebugDraw::Lines()) {
        const Color& c = line.color;
        PushVertex(data, {line.from.x, line.from.y, line.from.z, c.r, c.g, c.b, c.a});
        PushVertex(data, {line.to.x, line.to.y, line.to.z, c.r, c.g, c.b, c.a});
    }
    if (data.empty()) return;
    lineProgram_.Use();
    lineProgram_.Set(Uniform::ViewProj, viewProj);
    lineBuffer_->Upload();
    gl.DrawArrays(GL_LINES, 0, lineBuffer_->VertexCount());
    ++stats_.drawCalls;
}

// Walks the tree parents first, so children land on top of their parent and an object's text on
// top of its own image. An inactive object hides its whole subtree, whereas a disabled image or
// canvas only drops its own effect. The order is passed by value, so a nested canvas changes it
// for itself and what is below it, not for its siblings.
void GlRenderer::CollectImages(GameObject& object, int order) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled())
        order = canvas->sortingOrder;
    if (Image* image = object.GetComponent<Image>(); image && image->enabled())
        images_.push_back({order, static_cast<int>(images_.size()), image, nullptr});
    if (Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty())
        images_.push_back({order, static_cast<int>(images_.size()), nullptr, text});
    for (Transform* child : object.transform().Children())
        CollectImages(child->gameObject(), order);
}

// Draws images and texts one by one, back to front, since they blend over each other without a
// depth test.
void GlRenderer::DrawInterface() {
    images_.clear();
    for (Scene* scene : world_.LoadedScenes())
        for (GameObject* root : scene->Roots())
            CollectImages(*root, 0);
    if (images_.empty()) return;
    // Elements with orders 0, 10, 0 and sequences 0, 1, 2 are drawn as 0, 2, 1.
    std::sort(images_.begin(), images_.end(), [](const ImageItem& a, const ImageItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    // Texture binds below, in DrawText too, go to this unit, which is the 0 given to the sampler.
    gl.ActiveTexture(GL_TEXTURE0);
    for (const ImageItem& item : images_) {
        if (item.text) {
            DrawText(*item.text, screen);
            continue;
        }
        const Image& image = *item.image;
        const RectTransform* rect = image.GetComponent<RectTransform>();
        // An image outside any interface rectangle covers the screen.
        const Rect r = rect ? rect->ScreenRect(screen) : Rect{0.0f, 0.0f, screen.x, screen.y};
        const Material* material = image.material.get();
        // The image's own colour times the material's _BaseColor, so alphas of 0.5 and 0.5 leave
        // 0.25.
        Color color = image.color;
        if (material)
            if (auto it = material->colors.find(kBaseColor); it != material->colors.end())
                color *= it->second;
        if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) continue;

        const bool curtain = material && material->shader == kCurtainShader;
        const ShaderProgram& program = curtain ? curtainProgram_ : uiProgram_;
        program.Use();
        program.Set(Uniform::Screen, screen);
        program.Set(Uniform::Color, color);
        if (curtain) {
            // A curtain material without this value gets radius 0.
            const auto it = material->floats.find(kCircleRadius);
            program.Set(Uniform::Radius, it != material->floats.end() ? it->second : 0.0f);
            program.Set(Uniform::RectMin, r.min());
            program.Set(Uniform::RectSize, r.size());
        } else {
            // The image's own sprite goes before the material's texture.
            const std::string& sprite = !image.sprite.empty() ? image.sprite
                                        : material            ? material->texture
                                                              : image.sprite;
            gl.BindTexture(GL_TEXTURE_2D, textures_.Get(sprite));
            program.Set(Uniform::Texture, 0);
        }
        // A partly filled image shows its share: the left part or a clockwise sector.
        const float fill = curtain ? 1.0f : math::Clamp01(image.fillAmount);
        const glm::mat3 placement = rect ? rect->ScreenPlacement(screen) : glm::mat3(1.0f);
        // An exact comparison is enough: at worst, a placement that is nearly the identity is
        // applied for nothing.
        const bool placed = placement != glm::mat3(1.0f);
        // Only full images are sliced; a partly filled one goes on to the plain path and is
        // stretched.
        if (!curtain && image.sliceBorder > 0.0f && fill >= 1.0f) {
            // Rounded panels and buttons: the corners keep their size, the rest stretches.
            sliceShape_.clear();
            // The border is scaled with the interface: 20 units at a scale of 1.5 give corners of
            // 30 pixels.
            Image::NineSliceTriangles(r, image.sliceBorder * (rect ? rect->ScaleFactor() : 1.0f), kSliceUv,
                                      sliceShape_);
            std::vector<float>& data = uiBuffer_->Data();
            uiBuffer_->Clear();
            // x and y are the place on screen, z and w the texture coordinates.
            for (const Vec4& v : sliceShape_) {
                Vec2 at{v.x, v.y};
                if (placed) at = RectTransform::Place(placement, at);
                PushVertex(data, {at.x, at.y, v.z, v.w});
            }
            uiBuffer_->Upload();
            gl.DrawArrays(GL_TRIANGLES, 0, uiBuffer_->VertexCount());
            ++stats_.drawCalls;
            ++stats_.images;
            continue;
        }
        fillShape_.clear();
        Image::FillTriangles(curtain ? FillMethod::Horizontal : image.fillMethod, fill, fillShape_);
        if (fillShape_.empty()) continue;
        std::vector<float>& data = uiBuffer_->Data();
        uiBuffer_->Clear();
        // Scaled or turned rectangles (or ones below such) are drawn where their placement puts them.
        for (const Vec2& p : fillShape_) {
            // Fill points run from 0 to 1 across the rectangle and double as texture coordinates,
            // so a partial fill cuts the picture instead of squeezing it. With r.x 100 and width
            // 200, p.x 0.25 lands at 150.
            Vec2 at{r.x + r.width * p.x, r.y + r.height * p.y};
            if (placed) at = RectTransform::Place(placement, at);
            PushVertex(data, {at.x, at.y, p.x, p.y});
        }
        uiBuffer_->Upload();
        gl.DrawArrays(GL_TRIANGLES, 0, uiBuffer_->VertexCount());
        ++stats_.drawCalls;
        ++stats_.images;
    }
}

// Draws one text in a single call with the interface shader, relying on DrawInterface for the
// active texture unit. The font atlas is uploaded when the first text arrives and kept until the
// destructor.
void GlRenderer::DrawText(const Text& text, Vec2 screen) {
    const Font& font = Font::Default();
    if (!fontTexture_) {
        // White texels whose alpha is the glyph coverage, so the interface shader tints them.
        std::vector<unsigned char> rgba(font.Atlas().size() * 4, 255);
        for (std::size_t i = 0; i < font.Atlas().size(); ++i)
            rgba[i * 4 + 3] = font.Atlas()[i];
        gl.GenTextures(1, &fontTexture_);
        gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, rgba.data());
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete without this.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const RectTransform* rect = text.GetComponent<RectTransform>();
    const Rect r = rect ? rect->ScreenRect(screen) : Rect{0.0f, 0.0f, screen.x, screen.y};
    const float pixelSize = text.fontSize * (rect ? rect->ScaleFactor() : 1.0f);
    if (text.color.a <= 0.0f || pixelSize <= 0.0f) return;
    glyphs_.clear();
    font.Layout(text.text, pixelSize, r, text.alignment, glyphs_);
    if (glyphs_.empty()) return;
    uiProgram_.Use();
    uiProgram_.Set(Uniform::Screen, screen);
    uiProgram_.Set(Uniform::Color, Color(text.color));
    gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
    uiProgram_.Set(Uniform::Texture, 0);
    std::vector<float>& data = uiBuffer_->Data();
    uiBuffer_->Clear();
    const glm::mat3 placement = rect ? rect->ScreenPlacement(screen) : glm::mat3(1.0f);
    const bool placed = placement != glm::mat3(1.0f);
    for (const GlyphQuad& g : glyphs_) {
        const float x0 = g.rect.xMin(), x1 = g.rect.xMax(), y0 = g.rect.yMin(), y1 = g.rect.yMax();
        const float u0 = g.uvTopLeft.x, u1 = g.uvBottomRight.x, vTop = g.uvTopLeft.y,
                    vBottom = g.uvBottomRight.y;
        // Bottom left, top left, top right, bottom right. Screen y grows upward here, so the lower
        // edge y0 takes vBottom; swapping them would turn the glyphs upside down.
        const float corners[4][4] = {
            {x0, y0, u0, vBottom}, {x0, y1, u0, vTop}, {x1, y1, u1, vTop}, {x1, y0, u1, vBottom}};
        PushQuad(data, [&](std::vector<float>& out, int i) {
            Vec2 at{corners[i][0], corners[i][1]};
            if (placed) at = RectTransform::Place(placement, at);
            PushVertex(out, {at.x, at.y, corners[i][2], corners[i][3]});
        });
    }
    uiBuffer_->Upload();
    gl.DrawArrays(GL_TRIANGLES, 0, uiBuffer_->VertexCount());
    ++stats_.drawCalls;
}

// Returns the framebuffer to draw into, where 0 means the window itself. The target is kept while
// the size stays the same and rebuilt when it changes.
GLuint GlRenderer::FrameTarget() {
    // GLES resolves a multisampled target only into one of its own format, which a window's need not
    // be: there the window (the page's canvas asks for antialias) is drawn to directly.
    if (!ownTarget_ || IsGlesContext()) return 0;
    if (targetFbo_ && targetWidth_ == width_ && targetHeight_ == height_) return targetFbo_;
    ReleaseTarget();
    gl.GenFramebuffers(1, &targetFbo_);
    gl.GenRenderbuffers(1, &targetColour_);
    gl.GenRenderbuffers(1, &targetDepth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, targetColour_);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Info("Renderer: no {}x multisampled target here; edges are drawn with one sample", kSamples);
        ReleaseTarget();
        // Remembers the failure, so later frames neither try again nor repeat the log line.
        ownTarget_ = false;
        return 0;
    }
    targetWidth_ = width_;
    targetHeight_ = height_;
    return targetFbo_;
}

// Also clears up a target that was only partly made. Setting the ids to 0 makes a second call
// harmless and has FrameTarget build anew.
void GlRenderer::ReleaseTarget() {
    if (targetFbo_) gl.DeleteFramebuffers(1, &targetFbo_);
    if (targetColour_) gl.DeleteRenderbuffers(1, &targetColour_);
    if (targetDepth_) gl.DeleteRenderbuffers(1, &targetDepth_);
    targetFbo_ = targetColour_ = targetDepth_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

void GlRenderer::DrawFrame() {
    stats_ = FrameStats{};
    // Done before the ready_ test, so expired lines are dropped even when nothing can be drawn.
    DebugDraw::RemoveExpired(world_.Clock().time);
    if (!ready_) return;
    const GLuint target = FrameTarget();
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl.Viewport(0, 0, width_, height_);
    // Clearing obeys the depth mask, so it has to be on before gl.Clear or the old depths would
    // stay.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    const Camera* camera = Camera::Main(world_);
    const Color clear = camera ? camera->backgroundColor : kNoCameraColor;
    gl.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        // The casts matter: in whole numbers 1280 / 720 would be 1 instead of 1.78. The view
        // matrix applies first, then the projection.
        const Mat4 viewProj =
            camera->ProjectionMatrix(static_cast<float>(width_) / static_cast<float>(height_)) *
            camera->ViewMatrix();
        const Vec3 eye = camera->transform().Position();
        CollectMeshes(*camera);
        gl.Enable(GL_DEPTH_TEST);
        // Equal depths pass, so a further material drawing the same mesh again shows over the
        // first.
        gl.DepthFunc(GL_LEQUAL);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.FrontFace(GL_CW);
        DrawMeshes(opaque_, viewProj, eye);

        // See-through passes: blended, tested against the opaque depth, writing none.
        gl.Enable(GL_BLEND);
        // Alpha has its own factors so that the picture stays solid: 0.5 over 1 gives 0.5 + 1 *
        // 0.5 = 1, where the colour factors would give 0.75.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_CULL_FACE);
        // Shadows come before the see-through meshes, so those blend over the shadowed floor.
        DrawShadows(viewProj);
        DrawMeshes(transparent_, viewProj, eye);
        // DrawMeshes turns culling back on if it drew anything.
        gl.Disable(GL_CULL_FACE);
        DrawParticles(viewProj, *camera);
        if (debugLines_) {
            // Debug lines show through walls. The test need not come back on, as the interface
            // wants it off too.
            gl.Disable(GL_DEPTH_TEST);
            DrawDebugLines(viewProj);
        }
    }

    // Set in full again, because without a camera none of the state above has been set.
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    DrawInterface();

    // Unbound so that later buffer calls cannot alter the last vertex array used.
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    if (target) {
        // The samples resolved into the window's framebuffer, where screenshots read them.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Resolving samples needs source and destination rectangles of equal size. Only colour is
        // copied, as the depth has served its purpose.
        gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Comes after the last draw, since the collected items point into this cache.
    meshes_.EndFrame();
    if (finish_) gl.Finish();
}

} // namespace engine::gfx
