/*
 * Finds or builds a generated mesh and hands it to the renderer or filter beside it. A file-wide
 * cache, searched by the full ShapeSpec, lets equal requests share one mesh; it holds meshes
 * weakly, so it does not keep them alive by itself. Awake packs the component's fields into that
 * key.
 */
#include "game/dressing/LowPolyMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <utility>
#include <vector>

namespace {
struct Entry {
    ShapeSpec spec;
    std::weak_ptr<engine::Mesh> mesh; // a shape lives as long as something draws it
    std::shared_ptr<const engine::BlendShapes> blendShapes;
};
std::vector<Entry>& Cache() {
    static std::vector<Entry> cache;
    return cache;
}
} // namespace

LowPolyMesh::Shared LowPolyMesh::MeshFor(const ShapeSpec& spec) {
    auto& cache = Cache();
    // Expired entries go first, so a match below does not hand back an empty mesh.
    std::erase_if(cache, [](const Entry& entry) { return entry.mesh.expired(); });
    for (const Entry& entry : cache)
        if (entry.spec == spec) return {entry.mesh.lock(), entry.blendShapes};
    auto mesh = std::make_shared<engine::Mesh>();
    auto blendShapes = std::make_shared<engine::BlendShapes>();
    // A failed build is not cached; the empty result is what makes Awake log its error.
    if (!BuildShape(spec, *mesh, blendShapes.get())) return {};
    cache.push_back(Entry{spec, mesh, blendShapes});
    return {mesh, blendShapes};
}

void LowPolyMesh::Awake() {
    engine::SkinnedMeshRenderer* skinned = GetComponent<engine::SkinnedMeshRenderer>();
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!skinned && !filter) {
        engine::Log::Warning("LowPolyMesh on '{}': no MeshFilter or SkinnedMeshRenderer on the object; the "
                             "shape is not drawn",
                             gameObject().Name());
        return;
    }
    Shared shared = MeshFor(ShapeSpec{shape, size, inset, segments, cellSize});
    if (!shared.mesh) {
        engine::Log::Error("LowPolyMesh on '{}': unknown shape '{}'; nothing is drawn", gameObject().Name(),
                           shape);
        return;
    }
    if (skinned) {
        skinned->SetSharedMesh(shared.mesh);
        skinned->SetBlendShapes(shared.blendShapes);
    } else {
        // The filter cannot be null here: the first check returned if both components were
        // missing.
        filter->SetSharedMesh(std::move(shared.mesh));
    }
}
