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
        // Component by component, as glm::min and glm::max compare, without their calls per component
        // (the page compiles this for size, where they stay calls).
        float lo[3] = {vertices_[0].x, vertices_[0].y, vertices_[0].z};
        float hi[3] = {lo[0], lo[1], lo[2]};
        for (const Vec3& v : vertices_) {
            for (int i = 0; i < 3; ++i) {
                const float c = v[i];
                lo[i] = c < lo[i] ? c : lo[i];
                hi[i] = hi[i] < c ? c : hi[i];
            }
        }
        const Vec3 low(lo[0], lo[1], lo[2]), high(hi[0], hi[1], hi[2]);
        bounds_ = Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
    }
    ++version_;
}

} // namespace engine
