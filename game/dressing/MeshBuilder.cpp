/*
 * Gathers polygons into arrays of positions, normals and triangle indices, and hands these to a
 * mesh at the end. The other AddFace overloads and AddBox all lead to the pointer version, which
 * settles the winding and cuts the polygon into a fan. Positions and normals grow together, so one
 * index serves both.
 */
#include "game/dressing/MeshBuilder.h"

using engine::Vec3;

void MeshBuilder::AddFace(std::initializer_list<Vec3> corners, const Vec3& outward) {
    AddFace(corners.begin(), corners.size(), outward);
}

void MeshBuilder::AddFace(const std::vector<Vec3>& corners, const Vec3& outward) {
    AddFace(corners.data(), corners.size(), outward);
}

void MeshBuilder::AddFace(const Vec3* corners, std::size_t count, const Vec3& outward) {
    if (count < 3) return;
    // The fan's summed cross products: its direction tells the winding, its length twice the area.
    Vec3 winding(0.0f);
    for (std::size_t i = 1; i + 1 < count; ++i)
        winding += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    // Drops areas under about 5e-10 and keeps a near-zero vector out of normalise.
    if (glm::length(winding) < 1e-9f) return;
    // Only the sign counts, so outward need not be exact or of unit length.
    const bool reversed = glm::dot(winding, outward) < 0.0f;
    const Vec3 normal = engine::math::normalise(reversed ? -winding : winding);
    const int first = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Reading backwards, 3, 2, 1, 0 for four corners, flips the winding to agree with the
        // negated normal.
        vertices_.push_back(corners[reversed ? count - 1 - i : i]);
        normals_.push_back(normal);
    }
    // Four corners give (0, 1, 2) and (0, 2, 3), each offset by first; a fan like this needs a
    // convex polygon.
    for (int i = 1; i + 1 < static_cast<int>(count); ++i) {
        triangles_.push_back(first);
        triangles_.push_back(first + i);
        triangles_.push_back(first + i + 1);
    }
}

void MeshBuilder::AddBox(const Vec3& min, const Vec3& max) {
    const Vec3 a = min, b = max;
    AddFace({{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}, {0, -1, 0});
    AddFace({{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, {0, 1, 0});
    AddFace({{a.x, a.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}, {-1, 0, 0});
    AddFace({{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, {1, 0, 0});
    AddFace({{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, {0, 0, -1});
    AddFace({{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, {0, 0, 1});
}

void MeshBuilder::Build(engine::Mesh& mesh) const {
    mesh.SetVertices(vertices_);
    mesh.SetNormals(normals_);
    mesh.SetTriangles(triangles_);
    mesh.RecalculateBounds();
}
