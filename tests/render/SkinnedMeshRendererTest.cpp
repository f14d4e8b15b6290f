// Blend shapes on the CPU: the morph of the weights, which mesh is drawn, bad indices, and copies.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineRenderTypes();
        world.CreateScene("s");
        base = std::make_shared<Mesh>();
        base->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        // This corner order makes the triangle face up, +y.
        base->SetTriangles({0, 2, 1});
        base->RecalculateNormals();
        auto shapes = std::make_shared<BlendShapes>();
        // A shape holds one offset for each vertex of the base mesh, in the same order. Both
        // shapes move vertex 1, so the test can see their shares add up.
        shapes->shapes.push_back({"Open", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}, {}});
        shapes->shapes.push_back({"Wide", {{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {}});
        renderer = &world.CreateGameObject("Mouth").AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(base);
        renderer->SetBlendShapes(shapes);
    }

    World world;
    std::shared_ptr<Mesh> base;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(SkinnedMeshRendererTest, WeightsAddTheirShareOfEachShapesDeltasAndTheBaseStaysAsItWas) {
    EXPECT_EQ(renderer->CurrentMesh(), base.get()) << "all weights 0: the base is drawn";
    EXPECT_EQ(renderer->GetBlendShapeIndex("Wide"), 1);
    EXPECT_EQ(renderer->GetBlendShapeIndex("Closed"), -1);

    // Weights are percentages: 50 adds half of a shape's offsets and 100 adds all of them.
    renderer->SetBlendShapeWeight(0, 50.0f);
    renderer->SetBlendShapeWeight(1, 100.0f);
    const Mesh* morphed = renderer->CurrentMesh();
    ASSERT_NE(morphed, base.get());
    EXPECT_EQ(morphed->Vertices()[0], Vec3(-1, 0, 0));
    // Base (1,0,0) plus half of (0,2,0) plus all of (1,0,0) gives (2,1,0).
    EXPECT_EQ(morphed->Vertices()[1], Vec3(2, 1, 0));
    EXPECT_EQ(morphed->Triangles(), base->Triangles());
    // The morph is written to a mesh of its own; the shared base must not move, as other renderers
    // may draw it.
    EXPECT_EQ(base->Vertices()[1], Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 50.0f);

    // The morph follows a weight change and a refilled base mesh, and is kept while nothing changes.
    const std::uint64_t version = morphed->Version();
    // An unchanged version shows that asking again did not rebuild the morph.
    EXPECT_EQ(renderer->CurrentMesh()->Version(), version);
    renderer->SetBlendShapeWeight(1, 0.0f);
    // With Wide back at 0 the offset of -1 is gone. The result is worked out from the base each
    // time, not added to the last morph.
    EXPECT_EQ(renderer->CurrentMesh()->Vertices()[0], Vec3(0, 0, 0));
    base->SetVertices({{0, 1, 0}, {1, 1, 0}, {0, 1, 1}});
    // The new base vertex (1,1,0) plus half of (0,2,0). No call on the renderer announces the
    // refill; it notices the changed base when the mesh is asked for.
    EXPECT_EQ(renderer->CurrentMesh()->Vertices()[1], Vec3(1, 2, 0));

    // The caller owns this mesh, and it receives the morphed shape as it stands now.
    Mesh baked;
    renderer->BakeMesh(baked);
    EXPECT_EQ(baked.Vertices(), renderer->CurrentMesh()->Vertices());

    renderer->SetBlendShapeWeight(0, 0.0f);
    // With the last weight back at 0 the base itself is returned again, not a morph equal to it.
    EXPECT_EQ(renderer->CurrentMesh(), base.get());
}

TEST_F(SkinnedMeshRendererTest, AShapeThatDoesNotExistIsOneErrorLineAndReadsZero) {
    LogCapture log;
    // The errors are expected, so they are kept off the console while the capture still records
    // them. The switch is global and must be turned on again for the tests that follow.
    Log::SetConsoleEnabled(false);
    // The two shapes have indices 0 and 1, so 2 is the first past the end and -1 lies below the
    // range. Each call logs its own line.
    renderer->SetBlendShapeWeight(2, 100.0f);
    renderer->SetBlendShapeWeight(-1, 100.0f);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer on 'Mouth': no blend shape 2 (it has 2)"));
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    EXPECT_EQ(renderer->CurrentMesh(), base.get());
}

TEST_F(SkinnedMeshRendererTest, ACopySharesMeshAndShapesAndTakesTheWeightsAsTheyStood) {
    renderer->SetBlendShapeWeight(0, 100.0f);
    GameObject* copy = world.Instantiate(renderer->gameObject());
    auto* other = copy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->SharedMesh(), base);
    EXPECT_EQ(other->SharedBlendShapes(), renderer->SharedBlendShapes());
    EXPECT_FLOAT_EQ(other->GetBlendShapeWeight(0), 100.0f);
    // Changing the copy must not reach back into the original: the weights are separate values,
    // while mesh and shapes are shared pointers.
    other->SetBlendShapeWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 100.0f);
    // The original draws its own morph at weight 100, and the copy, at 0, draws the base.
    EXPECT_NE(renderer->CurrentMesh(), other->CurrentMesh());
}

} // namespace
} // namespace engine::rendertest
