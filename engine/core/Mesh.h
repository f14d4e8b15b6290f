#pragma once
// A generated triangle mesh as plain data, shared by whoever draws or collides
// with it (std::shared_ptr<Mesh>). Version() grows with every change, so a user
// can tell whether the mesh it took its shape from has been refilled.
#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// An axis-aligned box given by its centre and half sizes.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& point) const {
        Vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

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
    void RecalculateNormals() {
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

    // The box around every vertex; empty at the origin for a mesh without vertices.
    void RecalculateBounds() {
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
