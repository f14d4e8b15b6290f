// Materials as definition assets: read from their file, shared by the images that name them, and
// copied privately for animation.
#include "engine/render/Material.h"

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EngineUiComponents.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderAssetsDir.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::HasSubstr;

// The values differ from zero and from white, so a property that was not read cannot pass for one
// that was.
constexpr const char* kCurtain = R"({"type": "Material", "fields": {
    "shader": "UI/Curtain", "floats": {"_CircleRadius": 0.25}, "colors": {"_BaseColor": [1, 0.5, 0, 1]},
    "texture": "Textures/Noise"}})";

class MaterialTest : public rendertest::RenderAssetsDir {
protected:
    // The Image type must be registered before a scene naming it is loaded. The catalogue ties the
    // key Materials/Curtain to curtain.json, but that file is left for each test to write before
    // it calls LoadImages, so that a test can supply a faulty one.
    MaterialTest() {
        RegisterEngineUiComponents();
        Write("catalogue.json",
              R"({"scenes": {"S": "s.json"}, "definitions": {"Materials/Curtain": "curtain.json"}})");
    }
    // Loads a scene of two images naming the curtain material.
    std::vector<Image*> LoadImages() {
        Write("s.json", R"({"objects": [
            {"id": 1, "name": "A", "components": [{"type": "Image", "fields": {"material": "Materials/Curtain", "fillAmount": 0.5}}]},
            {"id": 2, "name": "B", "components": [{"type": "Image", "fields": {"material": "Materials/Curtain", "sprite": "Sprites/Ring"}}]}]})");
        // The load is only started here; the world step that follows completes it, and the result
        // is read after that.
        auto op = assets->LoadSceneAsync("S");
        world->Step(1.0f / 60.0f);
        std::vector<Image*> images;
        if (Scene* scene = op.Result().GetScene())
            for (GameObject* root : scene->Roots())
                images.push_back(root->GetComponent<Image>());
        // Empty when the scene did not load, and an entry is null when a root has no Image, so the
        // tests check both before using a pointer.
        return images;
    }
};

TEST_F(MaterialTest, ImagesNamingOneMaterialShareTheInstanceReadFromItsFile) {
    Write("curtain.json", kCurtain);
    std::vector<Image*> images = LoadImages();
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images[0] && images[1]);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_NE(images[0]->material, nullptr);
    // Equal pointers, not just equal contents: both images hold the same instance.
    EXPECT_EQ(images[0]->material, images[1]->material);
    EXPECT_FLOAT_EQ(images[0]->fillAmount, 0.5f);
    EXPECT_EQ(images[1]->sprite, "Sprites/Ring");
    // The data gives no colour for this image, so it keeps white.
    EXPECT_EQ(images[1]->color, Vec4(1.0f));

    const Material& material = *images[0]->material;
    EXPECT_EQ(material.Key(), "Materials/Curtain");
    EXPECT_EQ(material.shader, "UI/Curtain");
    EXPECT_FLOAT_EQ(material.GetFloat("_CircleRadius"), 0.25f);
    EXPECT_EQ(material.GetColor("_BaseColor"), Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(material.texture, "Textures/Noise");
}

TEST_F(MaterialTest, CloneIsAPrivateCopyThatLeavesTheSharedAssetAlone) {
    Write("curtain.json", kCurtain);
    std::shared_ptr<Material> shared = LoadImages()[0]->material;
    ASSERT_NE(shared, nullptr);
    std::shared_ptr<Material> copy = shared->Clone();
    // The key names the catalogue entry a material came from; the copy stands for no entry, so its
    // key is empty while the shader and properties carry over.
    EXPECT_TRUE(copy->Key().empty());
    EXPECT_EQ(copy->shader, "UI/Curtain");
    copy->SetFloat("_CircleRadius", 3.0f);
    // One change overwrites a property the asset has and this one adds a property it lacks, so the
    // checks on the shared material cover both ways a copy could leak back into it.
    copy->SetColor("_Tint", Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(copy->GetFloat("_CircleRadius"), 3.0f);
    EXPECT_TRUE(copy->HasProperty("_Tint"));
    EXPECT_FLOAT_EQ(shared->GetFloat("_CircleRadius"), 0.25f);
    EXPECT_FALSE(shared->HasProperty("_Tint"));
}

TEST_F(MaterialTest, MissingPropertyReadsZeroWithAWarningAndABadValueIsOneErrorLine) {
    Write("curtain.json",
          R"({"type": "Material", "fields": {"shader": "UI/Curtain", "floats": {"_CircleRadius": "wide"}}})");
    std::vector<Image*> images = LoadImages();
    ASSERT_EQ(images.size(), 2u);
    ASSERT_NE(images[0]->material, nullptr);
    // Two images name the faulty material, yet the error appears once, because the shared file is
    // read once.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("curtain.json: field 'floats'"));
    // A bad field does not throw away the rest: the material still exists with its shader, and
    // only the float is absent.
    EXPECT_EQ(images[0]->material->shader, "UI/Curtain");

    // This read is what logs the warning checked next, so the two lines must stay in this order.
    EXPECT_FLOAT_EQ(images[0]->material->GetFloat("_CircleRadius"), 0.0f);
    EXPECT_TRUE(log.Contains("has no float property '_CircleRadius'", LogLevel::Warning));
}

} // namespace
} // namespace engine
