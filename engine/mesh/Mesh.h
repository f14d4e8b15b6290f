#pragma once
// A generated triangle mesh as plain data, shared by whoever draws or collides
// with it (std::shared_ptr<Mesh>). Version() grows with every change, so a user
// can tell whether the mesh it took its shape from has been refilled.
#include "engine/core/FieldTraits.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh {
public:
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const Bounds& GetBounds() const { return bounds_; }
    std::uint64_t Version() const { return version_; }

    // Replaces the vertices; storage is reused, so refilling a mesh of the same size allocates nothing.
    void SetVertices(const Vec3* data, std::size_t count) {
        vertices_.assign(data, data + count);
        ++version_;
    }
    void SetVertices(const std::vector<Vec3>& vertices) { SetVertices(vertices.data(), vertices.size()); }
    // Replaces the triangle list: three vertex indices per triangle.
    void SetTriangles(const int* data, std::size_t count) {
        triangles_.assign(data, data + count);
        ++version_;
    }
    void SetTriangles(const std::vector<int>& triangles) { SetTriangles(triangles.data(), triangles.size()); }
    void SetNormals(const std::vector<Vec3>& normals) {
        normals_.assign(normals.begin(), normals.end());
        ++version_;
    }

    // Vertex normals from the triangles: each vertex gets the normalised sum of
    // cross(b - a, c - a) of its triangles, which points out of clockwise front faces.
    void RecalculateNormals();
    // The box around every vertex; empty at the origin for a mesh without vertices.
    void RecalculateBounds();

    void Clear() {
        vertices_.clear();
        triangles_.clear();
        normals_.clear();
        bounds_ = Bounds{};
        ++version_;
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vec3> normals_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

// A clone shares its original's mesh. Meshes are made by code, so data cannot name one.
template <> struct FieldTraits<std::shared_ptr<Mesh>> {
    static void Copy(std::shared_ptr<Mesh>& target, const std::shared_ptr<Mesh>& source, const CloneMap&) {
        target = source;
    }
    static bool Read(std::shared_ptr<Mesh>&, const FieldValue& value, FieldReader& reader) {
        if (value.IsNull()) return true;
        return reader.Fail("a mesh is made by code and cannot be given in data"), false;
    }
};

} // namespace engine
