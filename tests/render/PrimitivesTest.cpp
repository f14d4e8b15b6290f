// Built-in meshes: their sizes and that every face faces outwards, as culling and lighting need.
#include "engine/render/Primitives.h"

#include "engine/render/MeshFilter.h"
#include "tests/render/RenderAssetsDir.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

struct Case {
    const char* name;
    // A zero marks the axis along which the shape is flat, and the test below uses it to pick the
    // outward direction.
    Vec3 size;
};

class PrimitivesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitivesTest, FacesPointAwayFromTheCentreAndTheSizeIsOneUnit) {
    const Case& c = GetParam();
    std::shared_ptr<Mesh> mesh = primitives::Get(c.name);
    ASSERT_NE(mesh, nullptr);
    // The same pointer on the second call, so a caller that changed the mesh would change it for
    // every user of that name.
    EXPECT_EQ(primitives::Get(c.name), mesh) << "made once and shared";
    const Bounds& b = mesh->GetBounds();
    EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-5f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(b.Size()[axis], c.size[axis], 1e-4f) << c.name << " axis " << axis;
    // One normal for each vertex, which the loop relies on when it looks up normals with vertex
    // indices.
    ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());

    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    ASSERT_EQ(t.size() % 3, 0u);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 a = v[static_cast<std::size_t>(t[i])], bb = v[static_cast<std::size_t>(t[i + 1])],
                   cc = v[static_cast<std::size_t>(t[i + 2])];
        // The order of the corners decides the sign. For (0,0,0), (0,0,1), (1,0,0) the product is
        // (0,1,0), facing up; swapping the last two corners turns it to face down.
        const Vec3 face = glm::cross(bb - a, cc - a);
        const Vec3 middle = (a + bb + cc) / 3.0f;
        // Flat shapes face along their normal; solid ones away from their centre.
        const Vec3 outward = c.size.y == 0.0f ? Vec3(0, 1, 0) : c.size.z == 0.0f ? Vec3(0, 0, -1) : middle;
        EXPECT_GT(glm::dot(face, outward), 0.0f) << c.name << " triangle " << i / 3;
        // Lighting uses the stored normal and culling the corner order; the two must agree on
        // which side is the front.
        EXPECT_GT(glm::dot(mesh->Normals()[static_cast<std::size_t>(t[i])], face), 0.0f)
            << c.name << " normal";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitivesTest,
                         ::testing::Values(Case{"Cube", {1, 1, 1}}, Case{"Plane", {1, 0, 1}},
                                           Case{"Quad", {1, 1, 0}}, Case{"Sphere", {1, 1, 1}},
                                           Case{"Cylinder", {1, 1, 1}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // and made only of characters that GoogleTest accepts there.
                             return std::string(info.param.name);
                         });

TEST(Primitives, AnUnknownNameHasNoMesh) {
    EXPECT_EQ(primitives::Get("Teapot"), nullptr);
}

// Loading from data needs the assets directory, which the parameterised fixture above does not
// have.
class MeshFilterPrimitiveTest : public RenderAssetsDir {};

TEST_F(MeshFilterPrimitiveTest, DataNamesABuiltInMeshAndAnUnknownNameIsOneErrorLine) {
    Write("catalogue.json", R"({"scenes": {"S": "s.json"}})");
    Write("s.json", R"({"objects": [
        {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}}]},
        {"name": "Pot", "components": [{"type": "MeshFilter", "fields": {"primitive": "Teapot"}}]}]})");
    auto op = assets->LoadSceneAsync("S");
    Step();
    ASSERT_NE(op.Result().GetScene(), nullptr);
    const auto& roots = op.Result().GetScene()->Roots();
    ASSERT_EQ(roots.size(), 2u);
    // The filter holds the very mesh the lookup returns, not a copy.
    EXPECT_EQ(roots[0]->GetComponent<MeshFilter>()->SharedMesh(), primitives::Get("Cube"));
    EXPECT_EQ(roots[1]->GetComponent<MeshFilter>()->SharedMesh(), nullptr);
    // The error belongs to Pot alone: its filter still exists, only without a mesh, and Box loads
    // as usual.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("MeshFilter on 'Pot': no built-in mesh 'Teapot'"));
}

} // namespace
} // namespace engine::rendertest
