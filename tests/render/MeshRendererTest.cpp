// Mesh renderers: shared materials per slot read from data, and property blocks that change what one
// renderer draws without touching the shared material.
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "tests/render/RenderAssetsDir.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

// None of these is the white of the trail material, so the colour that comes back tells which
// source supplied it: a block or the material.
const Vec4 kRed{1, 0, 0, 1};
const Vec4 kGreen{0, 1, 0, 1};
const Vec4 kBlue{0, 0, 1, 1};

class MeshRendererTest : public RenderAssetsDir {
protected:
    // Two renderers sharing the trail material in slot 0; the second also has a body material in slot 1.
    void LoadScene() {
        // Every file must be in place before the load starts. Only the trail material has a colour
        // and a float; the body material has neither, which lets a test see what happens when no
        // source holds a property.
        Write("catalogue.json", R"({"scenes": {"S": "s.json"}, "definitions": {
            "Materials/Trail": "trail.json", "Materials/Body": "body.json"}})");
        Write("trail.json", R"({"type": "Material", "fields": {"shader": "Lit",
            "colors": {"_BaseColor": [1, 1, 1, 1]}, "floats": {"_Smoothness": 0.5}}})");
        Write("body.json", R"({"type": "Material", "fields": {"shader": "Lit"}})");
        Write("s.json", R"({"objects": [
            {"name": "A", "components": [{"type": "MeshFilter"},
                {"type": "MeshRenderer", "fields": {"materials": ["Materials/Trail"]}}]},
            {"name": "B", "components": [
                {"type": "MeshRenderer", "fields": {"materials": ["Materials/Trail", "Materials/Body"]}}]}]})");
        auto op = assets->LoadSceneAsync("S");
        // The load completes during this frame, so the result may be read only after it.
        Step();
        // ASSERT macros return without a value and so need a void function, which is why the
        // renderers are handed over through the fields a and b.
        ASSERT_NE(op.Result().GetScene(), nullptr);
        const auto& roots = op.Result().GetScene()->Roots();
        ASSERT_EQ(roots.size(), 2u);
        a = roots[0]->GetComponent<MeshRenderer>();
        b = roots[1]->GetComponent<MeshRenderer>();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(log.Count(LogLevel::Error), 0);
    }

    // Not owned: both point into the loaded scene and are null until LoadScene has run.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MeshRendererTest, AnOverrideChangesWhatOneRendererDrawsAndNeverTheSharedMaterial) {
    LoadScene();
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial());
    const std::shared_ptr<Material> shared = a->SharedMaterial();
    EXPECT_EQ(a->EffectiveColor("_BaseColor"), Vec4(1.0f));
    EXPECT_FALSE(a->HasPropertyBlock());

    MaterialPropertyBlock block;
    // With no block set the call leaves the block empty; it does not fill in the material's own
    // values.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_BaseColor", kRed);
    block.SetFloat("_Smoothness", 0.9f);
    a->SetPropertyBlock(block);
    block.SetColor("_BaseColor", kGreen); // the renderer holds a copy

    EXPECT_EQ(a->EffectiveColor("_BaseColor"), kRed);
    EXPECT_FLOAT_EQ(a->EffectiveFloat("_Smoothness"), 0.9f);
    EXPECT_EQ(b->EffectiveColor("_BaseColor"), Vec4(1.0f));
    EXPECT_FLOAT_EQ(b->EffectiveFloat("_Smoothness"), 0.5f);
    EXPECT_EQ(shared->GetColor("_BaseColor"), Vec4(1.0f));
    EXPECT_FLOAT_EQ(shared->GetFloat("_Smoothness"), 0.5f);
    // Still the single colour from the file, so the override added no entry to the material
    // either.
    EXPECT_EQ(shared->colors.size(), 1u);
    EXPECT_EQ(a->SharedMaterial(), shared);

    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    // Red, not the green written to the local block after it was handed over.
    EXPECT_EQ(read.GetColor("_BaseColor"), kRed);
}

TEST_F(MeshRendererTest, ASlotOverrideComesBeforeTheRendererWideOneWhichComesBeforeTheMaterial) {
    LoadScene();
    MaterialPropertyBlock wide;
    wide.SetColor("_BaseColor", kRed);
    wide.SetFloat("_Smoothness", 0.1f);
    b->SetPropertyBlock(wide);
    MaterialPropertyBlock slot1;
    slot1.SetColor("_BaseColor", kBlue);
    // The index limits the block to one slot; the call without an index above covers all slots of
    // the renderer.
    b->SetPropertyBlock(slot1, 1);

    // Slot 0 has no block, so the renderer-wide red wins over the trail material's white. Slot 1
    // finds blue in its own block first.
    EXPECT_EQ(b->EffectiveColor("_BaseColor", 0), kRed);
    EXPECT_EQ(b->EffectiveColor("_BaseColor", 1), kBlue);
    EXPECT_FLOAT_EQ(b->EffectiveFloat("_Smoothness", 1), 0.1f); // the slot block lacks it
    EXPECT_EQ(b->EffectiveColor("_Emission", 1), Vec4(1.0f));   // nobody has it: white
    EXPECT_FLOAT_EQ(b->EffectiveFloat("_Metallic", 1), 0.0f);

    MaterialPropertyBlock read;
    // A leftover value that must vanish: reading a block replaces what the target held and does
    // not merge into it.
    read.SetFloat("_Stale", 1.0f);
    b->GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_BaseColor"), kBlue);
    EXPECT_EQ(read.FindFloat("_Stale"), nullptr);
    // The renderer-wide block is not returned in its place. The fallback from slot to renderer
    // applies when a value is looked up for drawing, not when a block is read back.
    b->GetPropertyBlock(read, 0); // slot 0 has no block of its own
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_TRUE(b->SharedMaterials()[1]->colors.empty());
}

TEST_F(MeshRendererTest, AnOverrideForASlotTheRendererLacksIsOneErrorLineAndChangesNothing) {
    LoadScene();
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", kRed);
    // Renderer A has one material, so its only valid slot is 0 and index 1 is the first one past
    // the end.
    a->SetPropertyBlock(block, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("MeshRenderer on 'A': no material slot 1 (it has 1)"));
    // The rejected block is not kept as a renderer-wide one either.
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->EffectiveColor("_BaseColor"), Vec4(1.0f));
}

TEST_F(MeshRendererTest, CopiesShareTheMeshAndMaterialsButNotTheOverrides) {
    LoadScene();
    auto mesh = std::make_shared<Mesh>();
    // Only object A has a MeshFilter in the scene data.
    MeshFilter* filter = a->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    filter->SetSharedMesh(mesh);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", kRed);
    a->SetPropertyBlock(block);

    // The mesh was set at run time and not named in the data, so the copy can only have it from
    // the live component. The property block is also set on the live component but is left behind,
    // and the copy shows the material's white again.
    GameObject* copy = world->Instantiate(a->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), mesh);
    MeshRenderer* renderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial(), a->SharedMaterial());
    EXPECT_FALSE(renderer->HasPropertyBlock());
    EXPECT_EQ(renderer->EffectiveColor("_BaseColor"), Vec4(1.0f));
}

} // namespace
} // namespace engine::rendertest
