/*
 * Draws a mesh deformed by weighted blend shapes, keeping a private morphed copy so the shared
 * mesh is never changed. The setters only mark that copy as stale; CurrentMesh rebuilds it when
 * next asked, so several weight changes in a frame cost one morph. BakeMesh runs the same morph
 * into a mesh of the caller's, apart from the cached copy.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/EnabledList.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    dirty_ = true;
}

// Weights belong to indices, not names: existing ones carry over to the new shapes, and the list
// grows but never shrinks.
void SkinnedMeshRenderer::SetBlendShapes(std::shared_ptr<const BlendShapes> shapes) {
    shapes_ = std::move(shapes);
    // A weight for every shape now, so setting one mid-match takes no heap block.
    if (weights_.size() < static_cast<std::size_t>(BlendShapeCount()))
        weights_.resize(static_cast<std::size_t>(BlendShapeCount()), 0.0f);
    dirty_ = true;
}

int SkinnedMeshRenderer::BlendShapeCount() const {
    return shapes_ ? static_cast<int>(shapes_->shapes.size()) : 0;
}

// The first match wins if names repeat; -1 means none, which SetBlendShapeWeight rejects with an
// error line.
int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    for (int i = 0; i < BlendShapeCount(); ++i)
        if (shapes_->shapes[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Error("SkinnedMeshRenderer on '{}': no blend shape {} (it has {}); the weight is ignored",
                   gameObject().Name(), index, BlendShapeCount());
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (i >= weights_.size()) weights_.resize(static_cast<std::size_t>(BlendShapeCount()), 0.0f);
    // An unchanged weight must not mark the copy as stale, or setting the same value every frame
    // would morph every frame.
    if (weights_[i] == weight) return;
    weights_[i] = weight;
    dirty_ = true;
}

bool SkinnedMeshRenderer::AnyWeight() const {
    for (float w : weights_)
        if (w != 0.0f) return true;
    return false;
}

namespace {

// The morph of base into out, through caller-owned scratch lists so a renderer reuses their storage.
void Morph(const Mesh& base, const BlendShapes* shapes, const std::vector<float>& weights,
           std::vector<Vec3>& positions, std::vector<Vec3>& normals, Mesh& out) {
    positions.assign(base.Vertices().begin(), base.Vertices().end());
    normals.assign(base.Normals().begin(), base.Normals().end());
    // Normals can only be morphed when there is one for each vertex; otherwise they are
    // recalculated below.
    const bool hasNormals = normals.size() == positions.size();
    const bool movedNormals =
        shapes && ApplyBlendShapes(*shapes, weights, positions, hasNormals ? &normals : nullptr);
    out.SetVertices(positions);
    // Comparing first leaves the triangles alone on a repeated morph, where only the vertices
    // moved.
    if (out.Triangles() != base.Triangles()) out.SetTriangles(base.Triangles());
    if (movedNormals) {
        // Adding weighted offsets changes a normal's length, so each is brought back to unit
        // length.
        for (Vec3& n : normals)
            n = math::normalise(n);
        out.SetNormals(normals);
    } else {
        out.RecalculateNormals();
    }
    out.RecalculateBounds();
}

} // namespace

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!mesh_) {
        out.Clear();
        return;
    }
    // Local lists, as this method is const and leaves the renderer's scratch storage alone.
    std::vector<Vec3> positions, normals;
    Morph(*mesh_, shapes_.get(), weights_, positions, normals, out);
}

const Mesh* SkinnedMeshRenderer::CurrentMesh() {
    if (!mesh_) return nullptr;
    // With no weight in effect the shared mesh itself is returned, without a copy. dirty_ stays
    // set on this path, so the next nonzero weight still triggers a morph.
    if (!shapes_ || !AnyWeight()) return mesh_.get();
    if (!morphed_) morphed_ = std::make_unique<Mesh>();
    // The version check catches a shared mesh that was refilled by other code, which no setter
    // here would notice.
    if (dirty_ || morphedFrom_ != mesh_->Version()) {
        Morph(*mesh_, shapes_.get(), weights_, scratchPositions_, scratchNormals_, *morphed_);
        morphedFrom_ = mesh_->Version();
        dirty_ = false;
    }
    return morphed_.get();
}

void SkinnedMeshRenderer::OnEnable() {
    EnabledList<SkinnedMeshRenderer>::Add(this);
}
void SkinnedMeshRenderer::OnDisable() {
    EnabledList<SkinnedMeshRenderer>::Remove(this);
}
SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    EnabledList<SkinnedMeshRenderer>::Remove(this);
}

} // namespace engine
