// The colour setter paints the listed slots of the listed renderers in the car's colour, once.
#include "game/dressing/MeshColorSetter.h"

#include "engine/render/MeshRenderer.h"
#include "tests/game_dressing/DressingFixture.h"

#include <memory>
#include <vector>

namespace dressingtest {
namespace {

class MeshColorSetterTest : public DressingFixture {
protected:
    // Without a parent the renderer goes under the car. Each slot gets a material of its own, so a
    // change to one could not show up in another.
    MeshRenderer& Renderer(const char* name, std::size_t slots, GameObject* parent = nullptr) {
        auto& renderer = (parent ? world.CreateGameObject(name, &parent->transform()) : Part(name))
                             .AddComponent<MeshRenderer>();
        std::vector<std::shared_ptr<Material>> materials;
        for (std::size_t i = 0; i < slots; ++i)
            materials.push_back(std::make_shared<Material>());
        renderer.SetSharedMaterials(materials);
        return renderer;
    }
    // The setter is created (and paints) on `host` with these entries.
    MeshColorSetter& Setter(GameObject& host, std::vector<MeshColorChangeData> entries) {
        GameObject& object = world.CreateGameObject("setter", &host.transform());
        // The setter paints when it is activated, so its entries have to be in place before that.
        object.SetActive(false);
        auto& setter = object.AddComponent<MeshColorSetter>();
        setter.colorChangeDatas = std::move(entries);
        object.SetActive(true);
        return setter;
    }
    // The returned pointer leads into one static block that the next call fills again. Use the
    // colour before asking for another slot, and don't hold two results at once. Null means that
    // the slot has no colour override.
    static const Vec4* SlotColor(const MeshRenderer& renderer, std::size_t slot) {
        static MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block, slot);
        return block.FindColor("_BaseColor");
    }
};

TEST_F(MeshColorSetterTest, OnlyTheListedSlotsOfTheListedRenderersArePaintedAndOtherOverridesStay) {
    GameObject& skin = Part("skin");
    MeshRenderer& body = Renderer("body", 3, &skin);
    MeshRenderer& glass = Renderer("glass", 1, &skin);
    // The glow is set before the setter runs, so it survives only if the setter adds its colour to
    // the slot's block instead of replacing the block.
    MaterialPropertyBlock glow;
    glow.SetFloat("_Glow", 0.5f);
    body.SetPropertyBlock(glow, 0);

    Setter(skin, {{&body, {0, 2}}});
    ASSERT_NE(SlotColor(body, 0), nullptr);
    EXPECT_EQ(*SlotColor(body, 0), kCarColor);
    EXPECT_EQ(SlotColor(body, 1), nullptr);
    EXPECT_EQ(*SlotColor(body, 2), kCarColor);
    MaterialPropertyBlock read;
    body.GetPropertyBlock(read, 0);
    EXPECT_FLOAT_EQ(read.GetFloat("_Glow"), 0.5f);
    body.GetPropertyBlock(read);
    EXPECT_TRUE(read.IsEmpty()); // the renderer-wide override is not touched
    EXPECT_FALSE(glass.HasPropertyBlock());
    EXPECT_EQ(body.SharedMaterials()[0]->colors.count("_BaseColor"), 0u); // the material is not changed
}

TEST_F(MeshColorSetterTest, TheColourIsTakenOnceAtCreation) {
    GameObject& skin = Part("skin");
    MeshRenderer& body = Renderer("body", 1, &skin);
    Setter(skin, {{&body, {0}}, {&body, {0}}}); // the second write wins, with the same colour
    EXPECT_EQ(*SlotColor(body, 0), kCarColor);
    // The car's colour changes after the painting, and the frames stepped next give the setter
    // every chance to follow it; the slot must keep the first colour.
    car->GetComponent<ColorHolder>()->SetColor({0, 0, 1, 1});
    Step(3);
    EXPECT_EQ(*SlotColor(body, 0), kCarColor);
}

TEST_F(MeshColorSetterTest, WithoutAColourHolderAboveItNothingIsPainted) {
    // This object is not under the car, so the search upward finds no colour holder even though
    // the car in the same world has one.
    GameObject& elsewhere = world.CreateGameObject("elsewhere");
    MeshRenderer& body = Renderer("body", 1, &elsewhere);
    Setter(elsewhere, {{&body, {0}}});
    EXPECT_FALSE(body.HasPropertyBlock());
}

TEST_F(MeshColorSetterTest, AMissingRendererOrANegativeSlotIsSkippedWithAWarning) {
    LogCapture log;
    GameObject& skin = Part("skin");
    MeshRenderer& body = Renderer("body", 2, &skin);
    // Each entry holds one fault, which makes two warnings. Slot 1 comes after the bad -1 in the
    // same list and is still painted, so a bad slot costs only itself and not the rest of its
    // entry.
    Setter(skin, {{nullptr, {0}}, {&body, {-1, 1}}});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(SlotColor(body, 0), nullptr);
    EXPECT_EQ(*SlotColor(body, 1), kCarColor);
}

} // namespace
} // namespace dressingtest
