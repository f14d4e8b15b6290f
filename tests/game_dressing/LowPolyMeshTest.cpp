// The generated shapes: well-formed, wound outward, of the size asked for, and shared.
#include "game/dressing/LowPolyMesh.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/dressing/LowPolyShapes.h"
#include "tests/game_dressing/DressingFixture.h"

#include <cmath>
#include <set>
#include <utility>

namespace dressingtest {
namespace {

// BuildShape's result is checked with EXPECT because gtest's ASSERT macros only work in functions
// returning void. A refused shape is therefore reported by name and the mesh is returned as it
// stands.
Mesh Built(const ShapeSpec& spec) {
    Mesh mesh;
    EXPECT_TRUE(BuildShape(spec, mesh)) << spec.shape;
    return mesh;
}

// `convex` says whether the centre test in the loop below applies: a face can only be judged
// against the origin when the whole solid surrounds it without hollows.
struct ShapeCase {
    ShapeSpec spec;
    bool convex;
};

TEST(LowPolyShapes, EveryShapeIsWellFormedAndItsFacesAreWoundTheWayTheirNormalsPoint) {
    const ShapeCase cases[] = {
        {{"Box", {1, 2, 3}}, true},
        {{"Box", {0.74f, 0.24f, 1.2f}, 0.06f}, true},
        {{"Frustum", {0.62f, 0.16f, 0.58f}, 0.08f}, true},
        {{"Cylinder", {0.14f, 0.3f, 0.3f}, 0, 10}, true},
        {{"Mouth", {0.5f, 0.14f, 0.08f}}, false},
        {{"Cells", {8, 0, 6}, 0, 12, 2}, false},
        {{"Rim", {40, 1, 40}, 0.5f}, false},
    };
    for (const ShapeCase& c : cases) {
        const Mesh mesh = Built(c.spec);
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& t = mesh.Triangles();
        // An empty list would skip the triangle loop and pass without checking anything, so it
        // stops the test here. The next two asserts guard the loop's indexing in the same way.
        ASSERT_FALSE(t.empty()) << c.spec.shape;
        ASSERT_EQ(t.size() % 3, 0u);
        ASSERT_EQ(n.size(), v.size());
        for (std::size_t i = 0; i < t.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_LT(static_cast<std::size_t>(t[i + k]), v.size());
            const Vec3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                       d = v[static_cast<std::size_t>(t[i + 2])];
            // Only the normal at the first corner is read, so it stands for the whole triangle.
            const Vec3 normal = n[static_cast<std::size_t>(t[i])];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. A positive dot product means the winding and the stored normal
            // agree; a triangle with no area gives 0 and fails too.
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), normal), 0.0f)
                << c.spec.shape << " triangle " << i / 3;
            if (c.convex) {
                // The vector from the origin to a face's middle must agree with the normal. On the
                // 1 x 2 x 3 box a triangle of the +x face has its middle at x = 0.5 and the normal
                // (1, 0, 0), which gives 0.5; a face turned inward would give -0.5. This catches a
                // shape whose winding and normals are both flipped, which the check above would
                // accept.
                EXPECT_GT(glm::dot((a + b + d) / 3.0f, normal), 0.0f) << c.spec.shape << " faces inward";
            }
        }
    }
}

TEST(LowPolyShapes, SolidShapesFillExactlyTheSizeAskedFor) {
    const ShapeSpec specs[] = {
        {"Box", {0.74f, 0.24f, 1.2f}, 0.06f},
        {"Frustum", {0.62f, 0.16f, 0.58f}, 0.08f},
        {"Cylinder", {0.14f, 0.3f, 0.3f}, 0, 12},
        {"Mouth", {0.5f, 0.14f, 0.08f}},
    };
    for (const ShapeSpec& spec : specs) {
        const Bounds bounds = Built(spec).GetBounds();
        // The centre is checked as well as the size, since a shape of the right size could still
        // sit off its origin.
        EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-5f) << spec.shape;
        EXPECT_NEAR(glm::length(bounds.Size() - spec.size), 0.0f, 1e-5f) << spec.shape;
    }
    // The frustum's top is inset on every side.
    const Mesh frustum = Built(specs[1]);
    for (const Vec3& p : frustum.Vertices()) {
        // The frustum is 0.16 high, so its top lies at y = 0.08 and this picks the top vertices
        // alone. Half the width is 0.31, and less the inset of 0.08 no top vertex may pass 0.23 in
        // x.
        if (p.y > 0.079f) {
            EXPECT_LE(std::fabs(p.x), 0.31f - 0.08f + 1e-5f);
        }
    }
}

TEST(LowPolyShapes, TheMouthsFirstBlendShapeMovesTheJawsApartAndOnlyTheMouthHasOne) {
    Mesh mesh;
    BlendShapes shapes;
    ASSERT_TRUE(BuildShape({"Mouth", {0.5f, 0.14f, 0.08f}}, mesh, &shapes));
    ASSERT_EQ(shapes.shapes.size(), 1u);
    const BlendShape& open = shapes.shapes[0];
    EXPECT_EQ(open.name, "Open");
    ASSERT_EQ(open.deltaVertices.size(), mesh.Vertices().size());
    int up = 0, down = 0;
    for (std::size_t i = 0; i < open.deltaVertices.size(); ++i) {
        const float y = mesh.Vertices()[i].y, dy = open.deltaVertices[i].y;
        EXPECT_EQ(open.deltaVertices[i].x, 0.0f);
        // A vertex at height 0 could belong to either jaw, so its direction can't be told from its
        // position. It is still counted below by the sign of its delta.
        if (y != 0.0f) {
            // The jaws move by a share of the mouth's full height of 0.14, not of half of it.
            EXPECT_NEAR(dy, y > 0.0f ? 0.14f * kMouthJawRise : -0.14f * kMouthJawDrop, 1e-6f);
        }
        (dy > 0.0f ? up : down)++;
    }
    EXPECT_EQ(up, down); // two jaws of the same box
    // The mesh already holds the mouth here, so the box is built into a used mesh, but its blend
    // shapes go into a fresh list.
    BlendShapes none;
    ASSERT_TRUE(BuildShape({"Box", {1, 1, 1}}, mesh, &none));
    EXPECT_TRUE(none.shapes.empty());
}

TEST(LowPolyShapes, CellsCoverEveryOtherCellOfTheGridFacingUp) {
    const Mesh mesh = Built({"Cells", {40, 0, 40}, 0, 12, 2});
    EXPECT_EQ(mesh.Triangles().size(), 200u * 2 * 3); // 20 x 20 cells, half of them drawn
    std::set<std::pair<int, int>> drawn;
    // Each drawn cell has four vertices of its own, stored one after another, so a step of four
    // visits one cell at a time.
    for (std::size_t i = 0; i < mesh.Vertices().size(); i += 4) {
        Vec3 centre(0.0f);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(mesh.Vertices()[i + k].y, 0.0f);
            EXPECT_EQ(mesh.Normals()[i + k], Vec3(0, 1, 0));
            centre += mesh.Vertices()[i + k] * 0.25f;
        }
        // Adding 20 moves the range -20..20 to 0..40, and dividing by the cell size of 2 gives an
        // index from 0 to 19. A centre at x = -17 gives 1.5 and so column 1. The centre is used
        // because a corner lies right on a cell border, where rounding could tip it into the
        // neighbour.
        drawn.emplace(static_cast<int>(std::floor((centre.x + 20) / 2)),
                      static_cast<int>(std::floor((centre.z + 20) / 2)));
    }
    // The set drops duplicates, so 200 entries show that no cell is drawn twice.
    EXPECT_EQ(drawn.size(), 200u);
    // The drawn cells are those whose column and row add up to an odd number: (0, 0) and (19, 19)
    // stay empty, (1, 0) and (0, 1) are drawn.
    EXPECT_EQ(drawn.count({0, 0}), 0u);
    EXPECT_EQ(drawn.count({1, 0}), 1u);
    EXPECT_EQ(drawn.count({0, 1}), 1u);
    EXPECT_EQ(drawn.count({19, 19}), 0u);
    Mesh none;
    EXPECT_TRUE(BuildShape({"Cells", {40, 0, 40}, 0, 12, 0}, none));
    EXPECT_TRUE(none.Triangles().empty()); // no cell size, no cells
}

TEST(LowPolyShapes, TheRimLiesOutsideTheArenaEdge) {
    const Mesh mesh = Built({"Rim", {40, 1, 40}, 0.5f});
    // Half of 40 plus the rim's width of 0.5 gives 20.5 in x and z; half the height of 1 gives
    // 0.5.
    EXPECT_NEAR(glm::length(mesh.GetBounds().extents - Vec3(20.5f, 0.5f, 20.5f)), 0.0f, 1e-5f);
    // A point is inside the arena only when both x and z are short of 20, so one at (20.5, 0.5, 3)
    // is fine on x alone.
    for (const Vec3& p : mesh.Vertices())
        EXPECT_FALSE(std::fabs(p.x) < 20.0f - 1e-4f && std::fabs(p.z) < 20.0f - 1e-4f) << math::ToText(p);
}

TEST(LowPolyShapes, AnUnknownShapeLeavesTheMeshAlone) {
    Mesh mesh;
    EXPECT_FALSE(BuildShape({"Teapot"}, mesh));
    EXPECT_TRUE(mesh.Vertices().empty());
}

class LowPolyMeshTest : public DressingFixture {
protected:
    // The object stays inactive while its fields are filled in, so the component wakes with its
    // shape and size already set. The tests read the mesh straight after this returns, without
    // stepping a frame.
    GameObject& Shape(const char* shape, Vec3 size, bool withFilter = true) {
        GameObject& object = world.CreateGameObject(shape);
        object.SetActive(false);
        if (withFilter) object.AddComponent<MeshFilter>();
        auto& low = object.AddComponent<LowPolyMesh>();
        low.shape = shape;
        low.size = size;
        object.SetActive(true);
        return object;
    }
};

TEST_F(LowPolyMeshTest, ObjectsAskingForTheSameShapeShareOneMesh) {
    const auto& a = Shape("Box", {1, 1, 1}).GetComponent<MeshFilter>()->SharedMesh();
    const auto& b = Shape("Box", {1, 1, 1}).GetComponent<MeshFilter>()->SharedMesh();
    const auto& c = Shape("Box", {1, 2, 1}).GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(a, nullptr);
    // The pointers are compared, not the vertices: two equal copies would fail here.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FLOAT_EQ(c->GetBounds().Size().y, 2.0f);
}

TEST_F(LowPolyMeshTest, ASkinnedRendererGetsTheMeshWithItsBlendShapes) {
    GameObject& object = world.CreateGameObject("mouth");
    object.SetActive(false);
    auto& skinned = object.AddComponent<SkinnedMeshRenderer>();
    auto& low = object.AddComponent<LowPolyMesh>();
    low.shape = "Mouth";
    low.size = {0.5f, 0.14f, 0.08f};
    object.SetActive(true);
    ASSERT_NE(skinned.SharedMesh(), nullptr);
    EXPECT_EQ(skinned.BlendShapeCount(), 1);
    Mesh closed, open;
    skinned.BakeMesh(closed);
    // A weight of 100 applies the blend shape's deltas in full, so the baked bounds must grow by
    // exactly the two jaw movements.
    skinned.SetBlendShapeWeight(0, 100);
    skinned.BakeMesh(open);
    EXPECT_NEAR(open.GetBounds().Min().y, closed.GetBounds().Min().y - 0.14f * kMouthJawDrop, 1e-5f);
    EXPECT_NEAR(open.GetBounds().Max().y, closed.GetBounds().Max().y + 0.14f * kMouthJawRise, 1e-5f);
}

TEST_F(LowPolyMeshTest, AnUnknownShapeOrAMissingFilterIsOneLogLine) {
    LogCapture log;
    EXPECT_EQ(Shape("Teapot", {1, 1, 1}).GetComponent<MeshFilter>()->SharedMesh(), nullptr);
    EXPECT_TRUE(log.Contains("unknown shape 'Teapot'"));
    Shape("Box", {1, 1, 1}, false);
    EXPECT_TRUE(log.Contains("no MeshFilter", LogLevel::Warning));
    // The total covers both objects, so neither problem may be logged twice or bring a second
    // message with it.
    EXPECT_EQ(log.Lines().size(), 2u);
}

} // namespace
} // namespace dressingtest
