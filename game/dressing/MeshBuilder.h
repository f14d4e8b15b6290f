#pragma once
// Collects flat-shaded faces into a Mesh: each face has its own vertices with the face's normal, so a
// low-poly shape keeps its facets. Faces are wound so cross(b - a, c - a) points outward.
#include "engine/mesh/Mesh.h"
#include "engine/math/Math.h"

#include <initializer_list>
#include <vector>

class MeshBuilder {
public:
    // A convex polygon given in order around its edge (either way round) and the side it faces;
    // a polygon without area adds nothing.
    void AddFace(std::initializer_list<engine::Vec3> corners, const engine::Vec3& outward);
    void AddFace(const std::vector<engine::Vec3>& corners, const engine::Vec3& outward);
    // An axis-aligned box between two corners.
    void AddBox(const engine::Vec3& min, const engine::Vec3& max);
    std::size_t VertexCount() const { return vertices_.size(); }
    // Fills mesh with the faces so far, normals and bounds included.
    void Build(engine::Mesh& mesh) const;

private:
    void AddFace(const engine::Vec3* corners, std::size_t count, const engine::Vec3& outward);

    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec3> normals_;
    std::vector<int> triangles_;
};
