/*
 * Builds the five built-in shapes by gathering positions, normals and triangle indices in a
 * Builder, which orients each triangle and then fills a Mesh. Each Make function returns a new
 * mesh, while Get hands out shared ones, so a change to a mesh from Get shows wherever it is used.
 * Flat faces get vertices of their own, which keeps the edges of the cube and the rims of the
 * cylinder sharp.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

namespace engine::primitives {
namespace {

struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<int> triangles;

    int Add(const Vec3& position, const Vec3& normal) {
        vertices.push_back(position);
        normals.push_back(normal);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Orders the corners so that cross(b - a, c - a), the face normal the engine uses, points along outward.
    void Triangle(int a, int b, int c, const Vec3& outward) {
        const auto& v = vertices;
        const Vec3 face = glm::cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                     v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        // Only the sign counts, so outward need not be exact or of unit length; it just has to
        // point to the outer side. Swapping two corners reverses the face normal.
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // A flat rectangle with centre c, normal n, half axes u and v.
    void Quad(const Vec3& c, const Vec3& n, const Vec3& u, const Vec3& v) {
        // The corners run around the rectangle, so i0 to i2 is the diagonal both triangles share.
        // For the plane they are (-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5) and (0.5, 0,
        // -0.5).
        const int i0 = Add(c - u - v, n), i1 = Add(c - u + v, n), i2 = Add(c + u + v, n),
                  i3 = Add(c + u - v, n);
        Triangle(i0, i1, i2, n);
        Triangle(i0, i2, i3, n);
    }
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles);
        mesh->SetNormals(normals);
        mesh->RecalculateBounds();
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        // The other two axes span the face: for a = 1 (y), u is half of z and v half of x. Six
        // faces with four corners each make 24 vertices and 12 triangles.
        const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
        for (float side : {1.0f, -1.0f}) {
            const Vec3 n = axes[a] * side;
            b.Quad(n * 0.5f, n, u, v);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    b.Quad(Vec3(0.0f), {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
    return b.Finish();
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    b.Quad(Vec3(0.0f), {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return b.Finish();
}

std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
    // With fewer segments or rings the surface would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    // The last column repeats the first at a full turn, so i0 + 1 needs no wrap-around. The
    // defaults give 13 rows of 25, or 325 vertices.
    const int stride = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float theta = math::Pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.Add(n * 0.5f, n);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie on row r, with i2 and i3 below them on the next row: 0, 1, 25 and 26
            // for the first cell of a default sphere.
            const int i0 = r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            const Vec3 out = glm::normalize(b.normals[static_cast<std::size_t>(i0)] +
                                            b.normals[static_cast<std::size_t>(i3)]);
            // The pole rows collapse to a point: one triangle each there.
            if (r != 0) b.Triangle(i0, i1, i3, out);
            // On the last ring i2 and i3 are both at the pole, so this triangle would have no
            // area. With the defaults 528 of 576 triangles remain.
            if (r != rings - 1) b.Triangle(i0, i3, i2, out);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * math::Pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        const Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
        const Vec3 up{0, 0.5f, 0};
        // The side takes four vertices with radial normals, equal to the neighbour's along the
        // common edge, so it shades as round. The caps add three each with vertical normals, which
        // makes 10 vertices per segment.
        const int i0 = b.Add(p0 - up, n0), i1 = b.Add(p1 - up, n1), i2 = b.Add(p1 + up, n1),
                  i3 = b.Add(p0 + up, n0);
        const Vec3 out = glm::normalize(n0 + n1);
        b.Triangle(i0, i1, i2, out);
        b.Triangle(i0, i2, i3, out);
        for (float side : {1.0f, -1.0f}) {
            const Vec3 n{0, side, 0};
            const int c = b.Add(up * side, n), e0 = b.Add(p0 + up * side, n), e1 = b.Add(p1 + up * side, n);
            b.Triangle(c, e0, e1, n);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Get(std::string_view name) {
    // The first call builds all five, whatever name it asks for; later calls return the same
    // meshes. The comparison below is case-sensitive.
    static const std::shared_ptr<Mesh> cube = MakeCube(), plane = MakePlane(), quad = MakeQuad(),
                                       sphere = MakeSphere(), cylinder = MakeCylinder();
    if (name == "Cube") return cube;
    if (name == "Plane") return plane;
    if (name == "Quad") return quad;
    if (name == "Sphere") return sphere;
    if (name == "Cylinder") return cylinder;
    return nullptr;
}

// Written by hand, so a shape added to Get has to be added here too.
const char* KnownNames() {
    return "Cube, Plane, Quad, Sphere, Cylinder";
}

} // namespace engine::primitives
