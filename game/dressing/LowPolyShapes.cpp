/*
 * Builds each named shape from flat polygons gathered in a MeshBuilder, then writes them to the
 * mesh in one go. BuildShape picks a helper by name, and the helpers give each polygon a rough
 * outward direction from which the builder settles winding and normal. A helper that refuses its
 * sizes adds no faces, and BuildShape still returns true with an empty mesh.
 */
#include "game/dressing/LowPolyShapes.h"

#include "game/dressing/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using engine::Vec3;

namespace {

constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 64;
// Limits the whole grid, counted before alternate cells are left out.
constexpr long kMaxCells = 250000;

// A box whose top rectangle is inset on every side, the sides rising straight up to slopeHeight
// below the top and sloping in from there: a chamfered box, or a frustum when slopeHeight is the height.
void AddTaperedBox(MeshBuilder& b, const Vec3& size, float inset, float slopeHeight) {
    const Vec3 h = size * 0.5f;
    // A larger inset would turn the top inside out; at the limit the top shrinks to a line, or to
    // a point when h.x equals h.z.
    inset = std::clamp(inset, 0.0f, std::min(h.x, h.z));
    slopeHeight = std::clamp(slopeHeight, 0.0f, size.y);
    // With size.y 2 and slopeHeight 0.5, h.y is 1 and the slope starts at y = 0.5. At full
    // slopeHeight mid is -h.y, so the upright sides have no area and AddFace drops them; at 0 it
    // drops the sloping ones instead.
    const float mid = h.y - slopeHeight;
    const float tx = h.x - inset, tz = h.z - inset;
    // Corners counter-clockwise seen from above: bottom, where the slope starts, top.
    const Vec3 lo[4] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}};
    const Vec3 md[4] = {{-h.x, mid, -h.z}, {h.x, mid, -h.z}, {h.x, mid, h.z}, {-h.x, mid, h.z}};
    const Vec3 hi[4] = {{-tx, h.y, -tz}, {tx, h.y, -tz}, {tx, h.y, tz}, {-tx, h.y, tz}};
    const Vec3 out[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}}; // side i runs from corner i to i + 1
    b.AddFace({lo[0], lo[1], lo[2], lo[3]}, {0, -1, 0});
    b.AddFace({hi[0], hi[1], hi[2], hi[3]}, {0, 1, 0});
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        b.AddFace({lo[i], lo[j], md[j], md[i]}, out[i]);
        // The sum need not match the true slope: AddFace takes the normal from the corners and
        // uses this vector only to choose the side.
        b.AddFace({md[i], md[j], hi[j], hi[i]}, out[i] + Vec3(0, 1, 0));
    }
}

void AddCylinder(MeshBuilder& b, const Vec3& size, int segments) {
    // Fewer than three sides would enclose no area.
    segments = std::clamp(segments, kMinSegments, kMaxSegments);
    const float half = size.x * 0.5f;
    const float radius = size.y * 0.5f;
    std::vector<Vec3> left, right;
    for (int i = 0; i < segments; ++i) {
        // Twelve segments put the corners 30 degrees apart, starting on the y axis.
        const float a = 2.0f * engine::math::Pi * static_cast<float>(i) / static_cast<float>(segments);
        left.emplace_back(-half, radius * std::cos(a), radius * std::sin(a));
        right.emplace_back(half, radius * std::cos(a), radius * std::sin(a));
    }
    b.AddFace(left, {-1, 0, 0});
    b.AddFace(right, {1, 0, 0});
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        // The middle of the side's left edge, with x dropped, points straight out from the axis
        // and so serves as the outward direction.
        const Vec3 middle = (left[static_cast<std::size_t>(i)] + left[static_cast<std::size_t>(j)]) * 0.5f;
        b.AddFace({left[static_cast<std::size_t>(i)], left[static_cast<std::size_t>(j)],
                   right[static_cast<std::size_t>(j)], right[static_cast<std::size_t>(i)]},
                  {0.0f, middle.y, middle.z});
    }
}

// The jaws, and the opening that moves each jaw as a whole (normals stay, so the facets keep their light).
void AddMouth(MeshBuilder& b, const Vec3& size, engine::BlendShapes* shapes) {
    const Vec3 h = size * 0.5f;
    b.AddBox({-h.x, 0.0f, -h.z}, {h.x, h.y, h.z});
    // Marks where the lower jaw's vertices begin, which is how the deltas are split below. A box
    // with no flat side gives 6 x 4 = 24 vertices, so upper is 24 of 48.
    const std::size_t upper = b.VertexCount();
    b.AddBox({-h.x, -h.y, -h.z}, {h.x, 0.0f, h.z});
    if (!shapes) return;
    engine::BlendShape open;
    open.name = "Open";
    open.deltaVertices.assign(upper, Vec3(0.0f, size.y * kMouthJawRise, 0.0f));
    // resize keeps the entries already there and fills only the added ones. For a height of 1 the
    // upper jaw moves by +0.15 and the lower by -0.6, opening a gap of 0.75.
    open.deltaVertices.resize(b.VertexCount(), Vec3(0.0f, -size.y * kMouthJawDrop, 0.0f));
    open.deltaNormals.assign(b.VertexCount(), Vec3(0.0f));
    shapes->shapes.push_back(std::move(open));
}

void AddCells(MeshBuilder& b, const Vec3& size, float cellSize) {
    // The negated test also refuses NaN, which "cellSize <= 0" would let through.
    if (!(cellSize > 0.0f)) return;
    // Rounding absorbs float error: a quotient just under 10 still gives 10 cells, where a plain
    // cast would give 9.
    const long nx = std::lround(size.x / cellSize);
    const long nz = std::lround(size.z / cellSize);
    if (nx <= 0 || nz <= 0 || nx * nz > kMaxCells) return;
    const float x0 = -size.x * 0.5f, z0 = -size.z * 0.5f;
    for (long i = 0; i < nx; ++i) {
        for (long j = 0; j < nz; ++j) {
            // Keeps cells whose indices add up to an odd number, so in a 2 by 2 grid (0, 1) and
            // (1, 0) stay and touch only at a corner.
            if ((i + j) % 2 == 0) continue;
            const float xa = x0 + static_cast<float>(i) * cellSize, xb = xa + cellSize;
            const float za = z0 + static_cast<float>(j) * cellSize, zb = za + cellSize;
            b.AddFace({{xa, 0, za}, {xb, 0, za}, {xb, 0, zb}, {xa, 0, zb}}, {0, 1, 0});
        }
    }
}

void AddRim(MeshBuilder& b, const Vec3& size, float width) {
    if (!(width > 0.0f)) return;
    const Vec3 h = size * 0.5f;
    const float ox = h.x + width, oz = h.z + width;
    b.AddBox({-ox, -h.y, -oz}, {ox, h.y, -h.z}); // south, corners included
    b.AddBox({-ox, -h.y, h.z}, {ox, h.y, oz});   // north, corners included
    // The two side strips stop at h.z, where the south and north strips begin, so the corners are
    // not filled twice. With size.x 10 and width 1 they reach from 5 to 6 on either side.
    b.AddBox({-ox, -h.y, -h.z}, {-h.x, h.y, h.z});
    b.AddBox({h.x, -h.y, -h.z}, {ox, h.y, h.z});
}

} // namespace

bool BuildShape(const ShapeSpec& spec, engine::Mesh& mesh, engine::BlendShapes* blendShapes) {
    MeshBuilder b;
    engine::BlendShapes shapes;
    if (spec.shape == "Box")
        AddTaperedBox(b, spec.size, spec.inset, spec.inset);
    else if (spec.shape == "Frustum")
        AddTaperedBox(b, spec.size, spec.inset, spec.size.y);
    else if (spec.shape == "Cylinder")
        AddCylinder(b, spec.size, spec.segments);
    else if (spec.shape == "Mouth")
        AddMouth(b, spec.size, &shapes);
    else if (spec.shape == "Cells")
        AddCells(b, spec.size, spec.cellSize);
    else if (spec.shape == "Rim")
        AddRim(b, spec.size, spec.inset);
    else
        return false;
    b.Build(mesh);
    // Replaces whatever the caller's set held, with an empty one for shapes other than the mouth.
    if (blendShapes) *blendShapes = std::move(shapes);
    return true;
}
