#include "engine/mesh/Mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3(0.0f));
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles_[i]);
        auto b = static_cast<std::size_t>(triangles_[i + 1]);
        auto c = static_cast<std::size_t>(triangles_[i + 2]);
        if (a >= n || b >= n || c >= n) continue; // a bad index adds nothing
        Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vec3& normal : normals_) {
        float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : Vec3(0.0f);
    }
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        Vec3 lo = vertices_[0], hi = vertices_[0];
        for (const Vec3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    ++version_;
}

} // namespace engine
