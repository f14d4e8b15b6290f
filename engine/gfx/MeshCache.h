#pragma once
// The GPU copies of meshes: one vertex array per mesh, uploaded on first use and again whenever the
// mesh's version changes (in place when the sizes stay), and freed once the mesh is gone or has not
// been drawn for a while. Meshes with an index out of range are refused with one error line.
#include "engine/mesh/Mesh.h"
#include "engine/core/Object.h"
#include "engine/gfx/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::gfx {

class MeshCache {
public:
    // A mesh ready to draw: bind vao and draw indexCount indices.
    struct Gpu {
        GLuint vao = 0;
        GLsizei indexCount = 0;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of a shared mesh, or nullptr for an empty or broken mesh.
    const Gpu* Get(const std::shared_ptr<Mesh>& mesh);
    // The GPU copy of a mesh owned by a component (a morphed mesh), keyed by the owner.
    const Gpu* Get(ObjectId owner, const Mesh& mesh);
    // Frees the copies not drawn for a while and those of meshes that are gone; once a frame.
    void EndFrame();
    std::size_t Size() const { return shared_.size() + owned_.size(); }

private:
    struct Entry {
        Gpu gpu;
        GLuint vbo = 0;
        GLuint ibo = 0;
        std::uint64_t version = 0;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        std::int64_t lastUsed = 0;
        bool broken = false;
        std::weak_ptr<Mesh> mesh; // shared meshes only
    };
    const Gpu* Refresh(Entry& entry, const Mesh& mesh, const void* key);
    void Free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> shared_;
    std::unordered_map<std::uint64_t, Entry> owned_;
    std::vector<float> interleaved_;
    std::vector<Vec3> normals_;
    std::int64_t frame_ = 0;
};

} // namespace engine::gfx
