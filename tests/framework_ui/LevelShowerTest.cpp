/*
 * Checks two level displays: a text label that takes the saved level when it is enabled, and a
 * fill image held within 0 to 1. Both tests act on components in a world and read back the engine
 * Text or Image they drive. The label's target is assigned between BeginBuild and EndBuild, and
 * the text is already filled in when EndBuild returns.
 */
#include "framework/ui/levels/LevelShower.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/PreferenceStore.h"
#include "framework/core/save/LevelSave.h"
#include "framework/ui/levels/LevelProgressionVisualizer.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using TolvaneFramework::Core::SaveData::LevelSave;
using TolvaneFramework::UI::Runtime::LevelShower::LevelProgressionVisualizer;
using TolvaneFramework::UI::Runtime::LevelShower::LevelShower;

namespace {

class LevelShowerTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("s"); }

    testrig::Rig rig{{.preferences = true}};
    engine::PreferenceStore& store = rig.Preferences();
    engine::World& world = rig.World();
};

TEST_F(LevelShowerTest, TheLabelShowsTheDisplayedLevelEachTimeItIsEnabledOnly) {
    LevelSave::SetLevel(4);
    world.BeginBuild();
    engine::GameObject& object = world.CreateGameObject("level");
    auto& label = object.AddComponent<engine::Text>();
    object.AddComponent<LevelShower>().levelText = &label;
    world.EndBuild({&object});
    // The label shows the saved level plus one, so 4 reads as "Level 5".
    EXPECT_EQ(label.text, "Level 5");
    LevelSave::SetLevel(5);
    world.Step(1.0f / 60);
    // A new save and a frame leave the text alone; the off and on below picks up 5 and gives
    // "Level 6".
    EXPECT_EQ(label.text, "Level 5");
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(label.text, "Level 6");
}

TEST_F(LevelShowerTest, TheProgressBarClampsItsFill) {
    auto& image = world.CreateGameObject("bar").AddComponent<engine::Image>();
    auto& bar = image.gameObject().AddComponent<LevelProgressionVisualizer>();
    bar.fillImage = &image;
    bar.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);
    bar.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    bar.SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
}

} // namespace
