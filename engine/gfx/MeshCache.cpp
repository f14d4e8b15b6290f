/*
 * Keeps vertex and index buffers in step with meshes held in main memory. Both Get overloads look
 * up or create an entry and pass it to Refresh, which stamps it with the current frame and uploads
 * only when the mesh's version has moved on. EndFrame advances that frame counter and erases
 * entries left unstamped too long, so it belongs after the frame's draws. The calls that touch GL
 * objects, the destructor's included, need the context current.
 */
#include "engine/gfx/MeshCache.h"

#include "engine/core/Log.h"

namespace engine::gfx {
namespace {

// A copy not drawn for this many frames is let go (a pooled trail segment comes back within seconds).
constexpr std::int64_t kIdleFrames = 600;

// The index fills the high 32 bits and the generation the low ones, so a reused index with a new
// generation gets its own entry: index 3, generation 2 gives 0x0000000300000002.
std::uint64_t OwnerKey(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Face normals summed per vertex, as Mesh::RecalculateNormals, for meshes that bring none.
void ComputeNormals(const Mesh& mesh, std::vector<Vec3>& out) {
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    out.assign(v.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        // Left unnormalised, the cross product is twice the triangle's area long, so large faces
        // weigh more in the sum. The indices are not checked here; Refresh has done that before
        // calling.
        const Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        out[a] += face;
        out[b] += face;
        out[c] += face;
    }
    for (Vec3& n : out)
        n = math::normalise(n);
}

} // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : shared_)
        Free(entry);
    for (auto& [key, entry] : owned_)
        Free(entry);
}

// Zeroing the names makes a second call harmless and lets Refresh see the entry as having no
// buffers.
void MeshCache::Free(Entry& entry) {
    if (entry.gpu.vao) gl.DeleteVertexArrays(1, &entry.gpu.vao);
    if (entry.vbo) gl.DeleteBuffers(1, &entry.vbo);
    if (entry.ibo) gl.DeleteBuffers(1, &entry.ibo);
    entry.gpu = {};
    entry.vbo = entry.ibo = 0;
}

const MeshCache::Gpu* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    Entry& entry = shared_[mesh.get()];
    // A new mesh at the address of a freed one starts afresh.
    if (entry.mesh.lock() != mesh) {
        // Must come before the reset, which would otherwise lose the GL names and leak their
        // objects. A newly made entry holds an empty weak pointer, so it takes this branch too.
        Free(entry);
        entry = Entry{};
        entry.mesh = mesh;
    }
    return Refresh(entry, *mesh, mesh.get());
}

const MeshCache::Gpu* MeshCache::Get(ObjectId owner, const Mesh& mesh) {
    return Refresh(owned_[OwnerKey(owner)], mesh, &mesh);
}

const MeshCache::Gpu* MeshCache::Refresh(Entry& entry, const Mesh& mesh, const void* key) {
    entry.lastUsed = frame_;
    // The vertex array is tested as well because a new entry's version of 0 could equal the mesh's
    // own.
    if (entry.version == mesh.Version() && entry.gpu.vao) return entry.broken ? nullptr : &entry.gpu;
    entry.version = mesh.Version();

    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    entry.broken = false;
    // An index past the end would make both ComputeNormals and the GPU read outside the vertex
    // data.
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            Log::Error("Renderer: mesh {} has vertex index {} of {} vertices; it is not drawn", key, index,
                       vertices.size());
            entry.broken = true;
            break;
        }
    }
    // An empty mesh is refused as well, but without an error line.
    if (vertices.empty() || triangles.empty()) entry.broken = true;
    if (entry.broken) {
        // Buffers of an earlier good version stay along with their recorded sizes, so a later good
        // version can still reuse them.
        entry.gpu.indexCount = 0;
        if (!entry.gpu.vao) gl.GenVertexArrays(1, &entry.gpu.vao); // marks the version as seen
        return nullptr;
    }

    const std::vector<Vec3>* normals = &mesh.Normals();
    if (normals->size() != vertices.size()) {
        ComputeNormals(mesh, normals_);
        normals = &normals_;
    }
    // Position then normal, six floats a vertex: vertex 2 starts at float 12, byte 48. The scratch
    // vector is shared by all entries and keeps its capacity.
    interleaved_.resize(vertices.size() * 6);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float* out = &interleaved_[i * 6];
        out[0] = vertices[i].x, out[1] = vertices[i].y, out[2] = vertices[i].z;
        out[3] = (*normals)[i].x, out[4] = (*normals)[i].y, out[5] = (*normals)[i].z;
    }

    // Judged by the buffer, not the vertex array: an entry refused at first has a vertex array but
    // no buffers or attribute setup yet.
    const bool fresh = entry.vbo == 0;
    if (fresh) {
        if (!entry.gpu.vao) gl.GenVertexArrays(1, &entry.gpu.vao);
        gl.GenBuffers(1, &entry.vbo);
        gl.GenBuffers(1, &entry.ibo);
    }
    gl.BindVertexArray(entry.gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    const auto vertexBytes = static_cast<GLsizeiptr>(interleaved_.size() * sizeof(float));
    // BufferSubData cannot resize the storage, so a changed count needs a new allocation.
    if (fresh || entry.vertexCount != vertices.size())
        gl.BufferData(GL_ARRAY_BUFFER, vertexBytes, interleaved_.data(), GL_DYNAMIC_DRAW);
    else
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, interleaved_.data());
    // The vertex array records this binding, so it has to be bound first, and is unbound at the
    // end so that later index buffer binds leave it alone.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
    const auto indexBytes = static_cast<GLsizeiptr>(triangles.size() * sizeof(int));
    if (fresh || entry.indexCount != triangles.size())
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, triangles.data(), GL_DYNAMIC_DRAW);
    else
        gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, triangles.data());
    // Attribute pointers remember the buffer's name, not its storage, so they outlast later
    // reallocations and are set once.
    if (fresh) {
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                               reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    gl.BindVertexArray(0);
    entry.vertexCount = vertices.size();
    entry.indexCount = triangles.size();
    entry.gpu.indexCount = static_cast<GLsizei>(triangles.size());
    // Rehashing does not move map elements, so the pointer holds until the entry is erased.
    return &entry.gpu;
}

void MeshCache::EndFrame() {
    ++frame_;
    for (auto it = shared_.begin(); it != shared_.end();) {
        // An entry last used in frame 10 is kept at frame 610 and freed at 611.
        if (it->second.mesh.expired() || frame_ - it->second.lastUsed > kIdleFrames) {
            Free(it->second);
            it = shared_.erase(it);
        } else {
            ++it;
        }
    }
    // Owned entries hold no weak pointer, so a destroyed owner's copy goes only by idling out.
    for (auto it = owned_.begin(); it != owned_.end();) {
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            Free(it->second);
            it = owned_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gfx
