// What the renderer puts on the screen, judged by a few pixels and never by exact pictures: meshes in
// their colours and their overrides, front faces only, blob shadows, particles, interface images in
// canvas order, and the curtain's hole.
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/gfx/GlFixture.h"

namespace engine::gfxtest {
namespace {

const Color kRed{1.0f, 0.1f, 0.1f, 1.0f};
const Color kCurtain{0.16f, 0.18f, 0.28f, 1.0f};

bool Reddish(Pixel p) {
    return p.r > 150 && p.g < 110 && p.b < 110;
}
bool Greenish(Pixel p) {
    return p.g > 150 && p.r < 110 && p.b < 110;
}

class RendererTest : public GlFixture {};

TEST_F(RendererTest, WithoutACameraTheFrameIsClearedAndNothingElseIsDrawn) {
    AddMesh("Floor", "Plane", MakeMaterial("Lit", kRed)).transform().SetLocalScale({20, 1, 20});
    Draw();
    const Pixel p = At(0.5f, 0.5f);
    EXPECT_FALSE(Reddish(p));
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 0);
}

TEST_F(RendererTest, AMeshShowsInItsColourAndAnOverrideRecoloursOneRendererOnly) {
    TopDownCamera();
    auto material = MakeMaterial("Lit", kRed);
    MeshRenderer& left = AddMesh("Left", "Plane", material);
    left.transform().SetPosition({-2, 0, 0});
    left.transform().SetLocalScale({3, 1, 3});
    MeshRenderer& right = AddMesh("Right", "Plane", material);
    right.transform().SetPosition({2, 0, 0});
    right.transform().SetLocalScale({3, 1, 3});
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {0.1f, 1.0f, 0.1f, 1.0f});
    right.SetPropertyBlock(block);

    Draw();
    // The view spans 10 tan(30°) units each way up and down, and the screen's share of that across.
    const float halfWidth = 10.0f * std::tan(30.0f * math::Deg2Rad) * kWidth / kHeight;
    const float leftX = 0.5f - 2.0f / (2.0f * halfWidth), rightX = 0.5f + 2.0f / (2.0f * halfWidth);
    EXPECT_TRUE(Reddish(At(leftX, 0.5f)));
    EXPECT_TRUE(Greenish(At(rightX, 0.5f)));
    EXPECT_TRUE(Near(At(0.02f, 0.02f), kSky)) << "the corners show the clear colour";
    EXPECT_EQ(material->GetColor("_BaseColor"), kRed);
}

// A plain square turned 30 degrees on the sky: with several samples a pixel, its slanted edges
// hold pixels between the square's colour and the sky's, not only the one or the other.
TEST_F(RendererTest, SlantedEdgesAreAntialiased) {
    TopDownCamera();
    MeshRenderer& square = AddMesh("Square", "Plane", MakeMaterial("Unlit", {1, 1, 1, 1}));
    square.transform().SetEulerAngles({0, 30, 0});
    square.transform().SetLocalScale({3, 1, 3});
    Draw();
    int between = 0, inside = 0;
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        const int blue = pixels_[i + 2], red = pixels_[i];
        // The sky is (51, 102, 204); the square white. Mixes have red between the two.
        if (red > 70 && red < 235 && blue > 190) ++between;
        if (red >= 235) ++inside;
    }
    ASSERT_GT(inside, 100) << "the square is drawn";
    EXPECT_GT(between, 40) << "its edges are stair-stepped";
}

TEST_F(RendererTest, OnlyFrontFacesAreDrawnUnlessTheMaterialTurnsCullingOff) {
    TopDownCamera();
    auto material = MakeMaterial("Unlit", kRed);
    MeshRenderer& plane = AddMesh("Plane", "Plane", material);
    plane.transform().SetLocalScale({4, 1, 4});
    plane.transform().SetEulerAngles({180, 0, 0}); // facing down, away from the camera
    Draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kSky)) << "its back is not drawn";

    material->SetFloat("_Cull", 0.0f);
    Draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kRed)) << "two-sided: unlit, exactly its colour";

    material->SetFloat("_Cull", 2.0f);
    plane.transform().SetEulerAngles({0, 0, 0});
    plane.transform().SetLocalScale({4, -1, 4}); // mirrored: turned around by its scale
    Draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kSky));
}

TEST_F(RendererTest, SeeThroughMeshesBlendOverWhatIsBehindThem) {
    TopDownCamera();
    AddMesh("Floor", "Plane", MakeMaterial("Unlit", {1.0f, 0.0f, 0.0f, 1.0f}))
        .transform()
        .SetLocalScale({30, 1, 30});
    MeshRenderer& glass = AddMesh("Glass", "Plane", MakeMaterial("Unlit", {0.0f, 0.0f, 1.0f, 0.5f}));
    glass.transform().SetPosition({0, 1, 0});
    glass.transform().SetLocalScale({4, 1, 4});
    Draw();
    const Pixel p = At(0.5f, 0.5f);
    EXPECT_NEAR(p.r, 128, 6);
    EXPECT_NEAR(p.b, 128, 6);
}

TEST_F(RendererTest, ParticlesShowWhereTheyFlyAndStopShowingWhenTheyDie) {
    TopDownCamera();
    auto& sparks = world_->CreateGameObject("Sparks").AddComponent<ParticleSystem>();
    sparks.startColor = {1.0f, 1.0f, 0.0f, 1.0f};
    sparks.startSize = {3.0f, 3.0f};
    sparks.startSpeed = {0.0f, 0.0f};
    sparks.startLifetime = {0.1f, 0.1f};
    sparks.gravityModifier = 0.0f;
    sparks.shapeRadius = 0.0f;
    sparks.bursts = {{0.0f, 1}};
    sparks.Play();
    Draw();
    const Pixel p = At(0.5f, 0.5f);
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 200);
    EXPECT_EQ(renderer_->LastFrame().particles, 1);
    for (int i = 0; i < 10; ++i)
        Draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kSky));
}

// Shadows come from data: an object with a BlobShadow darkens the ground under it, and a body without
// one (a root with a rigid body, which once got a disc of the renderer's own) casts none.
TEST_F(RendererTest, OnlyObjectsWithABlobShadowCastOne) {
    TopDownCamera();
    AddMesh("Floor", "Plane", MakeMaterial("Unlit", {1, 1, 1, 1})).transform().SetLocalScale({20, 1, 20});
    GameObject& shaded = world_->CreateGameObject("Shaded");
    shaded.transform().SetPosition({-2, 0, 0});
    shaded.AddComponent<BlobShadow>();
    GameObject& body = world_->CreateGameObject("Body");
    body.transform().SetPosition({2, 0, 0});
    body.AddComponent<Rigidbody>();
    Draw();
    const float halfWidth = 10.0f * std::tan(30.0f * math::Deg2Rad) * kWidth / kHeight;
    const Pixel under = At(0.5f - 2.0f / (2.0f * halfWidth), 0.5f);
    EXPECT_LT(under.r, 200) << "the disc darkens the floor";
    EXPECT_TRUE(Near(At(0.5f + 2.0f / (2.0f * halfWidth), 0.5f), {1, 1, 1, 1})) << "no disc of its own";
}

TEST_F(RendererTest, DebugLinesShowOnlyInADevelopmentView) {
    TopDownCamera();
    const auto draw = [&] {
        DebugDraw::Clear();
        // A thick fan of lines through the middle of the view, kept for a second.
        for (int i = -20; i <= 20; ++i)
            DebugDraw::Line({-3.0f, 0.0f, i * 0.01f}, {3.0f, 0.0f, i * 0.01f}, {1.0f, 1.0f, 0.0f, 1.0f},
                            1.0f);
        Draw();
    };
    draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kSky));
    renderer_->SetDebugLines(true);
    draw();
    const Pixel p = At(0.5f, 0.5f);
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 200);
    EXPECT_LT(p.b, 80);
    DebugDraw::Clear();
}

TEST_F(RendererTest, ImagesFillTheirRectanglesAndAHigherCanvasOrderDrawsOnTop) {
    // Scene order alone would put the red canvas on top; its lower sorting order puts it below.
    GameObject& top = world_->CreateGameObject("Top");
    top.AddComponent<Canvas>().sortingOrder = 5;
    RectTransform& topRect = top.AddComponent<RectTransform>();
    topRect.anchorMin = {0.0f, 0.0f};
    topRect.anchorMax = {0.5f, 1.0f};
    topRect.sizeDelta = {0.0f, 0.0f};
    top.AddComponent<Image>().color = {0.1f, 1.0f, 0.1f, 1.0f};

    GameObject& below = world_->CreateGameObject("Below");
    below.AddComponent<Canvas>();
    below.AddComponent<Image>().color = kRed; // no rectangle: the whole screen

    Draw();
    EXPECT_TRUE(Greenish(At(0.25f, 0.5f)));
    EXPECT_TRUE(Near(At(0.75f, 0.5f), kRed));
    EXPECT_EQ(renderer_->LastFrame().images, 2);

    top.GetComponent<Image>()->fillAmount = 0.5f; // a partly filled image shows its left share
    Draw();
    EXPECT_TRUE(Greenish(At(0.1f, 0.5f)));
    EXPECT_TRUE(Near(At(0.4f, 0.5f), kRed));
}

TEST_F(RendererTest, TheCurtainCoversTheScreenWhenClosedAndOpensARoundHoleInTheMiddle) {
    TopDownCamera();
    auto curtain = MakeMaterial("UI/Curtain", kCurtain);
    curtain->SetFloat("_CircleRadius", 0.0f);
    Image& image = world_->CreateGameObject("Curtain").AddComponent<Image>();
    image.material = curtain;

    Draw();
    for (float f : {0.02f, 0.5f, 0.98f})
        EXPECT_TRUE(Near(At(f, f), kCurtain, 8)) << "closed, at " << f;

    curtain->SetFloat("_CircleRadius", 0.5f);
    Draw();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), kSky)) << "the world shows through the hole";
    EXPECT_TRUE(Near(At(0.02f, 0.02f), kCurtain, 8));
    EXPECT_TRUE(Near(At(0.5f, 0.98f), kCurtain, 8)) << "the top edge lies beyond half the half-diagonal";

    curtain->SetFloat("_CircleRadius", 1.5f);
    Draw();
    EXPECT_TRUE(Near(At(0.01f, 0.01f), kSky)) << "open past the corners";
}

TEST_F(RendererTest, TheSameShadersRunOnAGles3Context) {
    TearDown();
    Open(true);
    if (!window_) GTEST_SKIP() << "no offscreen GLES 3.0 context here";
    ASSERT_TRUE(window_->Gles());
    ASSERT_TRUE(renderer_->Ready());
    TopDownCamera();
    AddMesh("Floor", "Plane", MakeMaterial("Lit", kRed)).transform().SetLocalScale({4, 1, 4});
    Draw();
    EXPECT_TRUE(Reddish(At(0.5f, 0.5f)));
    EXPECT_TRUE(Near(At(0.02f, 0.02f), kSky));
}

} // namespace
} // namespace engine::gfxtest
