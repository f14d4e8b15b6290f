/*
 * Exercises the settings button and the canvas toggler through clicks on the engine Button beside
 * them. A settings click flips a 0 or 1 in the preference store, switches between two child looks
 * and gives a light haptic impact; a toggler click sends its prefix and state over an event
 * channel. The haptics recorder and its enabled flag are reached through statics, so the fixture
 * resets them around each test. The expected values are read from the store, the looks and the
 * recorder.
 */
#include "framework/ui/settings/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/RecordingHapticsBackend.h"
#include "engine/ui/Button.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"
#include "framework/ui/settings/CanvasToggler.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using TolvaneFramework::UI::Runtime::Settings::CanvasToggleEventChannel;
using TolvaneFramework::UI::Runtime::Settings::CanvasToggler;
using TolvaneFramework::UI::Runtime::Settings::SettingsButton;

namespace {

// Counts how often the button's own event is raised, separately from the haptic impact that the
// same click may give.
struct Clicks {
    int count = 0;
    void OnClick() { ++count; }
};

// A settings button over an on look and an off look, each holding one slider image.
class SettingsButtonTest : public ::testing::Test {
protected:
    // The recorder is reached through a static, so impacts left by an earlier test would be added
    // to the counts checked here.
    void SetUp() override {
        engine::Haptics::Recorder().Clear();
        world.CreateScene("s");
    }
    // One test switches haptics off; without this the tests after it would see no impacts.
    void TearDown() override { engine::Haptics::SetEnabled(true); }

    // Builds a new button with its two looks. The looks are not handed to the button, which has to
    // find them among its children, while the sliders are assigned directly. onLook and offLook
    // point at the latest button's children, so Look() describes that one and not an earlier
    // button still in the world.
    SettingsButton& MakeButton(bool activeDefault) {
        world.BeginBuild();
        engine::GameObject& object = world.CreateGameObject("haptics");
        object.AddComponent<engine::Button>();
        onLook = &world.CreateGameObject("on", &object.transform());
        offLook = &world.CreateGameObject("off", &object.transform());
        auto& onSlider = world.CreateGameObject("slider", &onLook->transform()).AddComponent<engine::Image>();
        auto& offSlider =
            world.CreateGameObject("slider", &offLook->transform()).AddComponent<engine::Image>();
        auto& button = object.AddComponent<SettingsButton>();
        // Set before EndBuild, since the tests check the look as soon as the button is returned,
        // without stepping a frame.
        button.activeDefault = activeDefault;
        button.prefsPrefix = "Haptics";
        button.icon = "circle";
        button.sliders = {&onSlider, &offSlider};
        world.EndBuild({&object});
        return button;
    }
    void Click(SettingsButton& button) { button.gameObject().GetComponent<engine::Button>()->Click(); }
    // 1: the on look shows; 0: the off look shows.
    int Look() const {
        // Exactly one look may show. If both or neither were active, the 0 or 1 returned would
        // mean nothing.
        EXPECT_NE(onLook->ActiveSelf(), offLook->ActiveSelf());
        return onLook->ActiveSelf() ? 1 : 0;
    }

    // Declared before store and world, which are references obtained from it and need it
    // constructed first.
    testrig::Rig rig{{.preferences = true}};
    engine::PreferenceStore& store = rig.Preferences();
    engine::World& world = rig.World();
    engine::GameObject* onLook = nullptr;
    engine::GameObject* offLook = nullptr;
};

TEST_F(SettingsButtonTest, ClicksFlipTheStoredValueUnderSettingsPrefixAndTheLookFollows) {
    struct Case {
        bool activeDefault;
        bool stored;
        int storedValue;
        int lookBefore;
        int afterFirst;
        int afterSecond;
    };
    const std::vector<Case> cases = {
        {true, false, 0, 1, 0, 1},  // nothing stored, on by default
        {false, false, 0, 0, 1, 0}, // nothing stored, off by default
        {true, true, 5, 0, 1, 0},   // anything but 1 is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "default " << c.activeDefault << " stored " << c.storedValue);
        // Clears what the previous case left. The first case ends with 1 stored, which would make
        // the second show the on look instead of its off default.
        store.DeleteKey("Settings/Haptics");
        if (c.stored) store.SetInt("Settings/Haptics", c.storedValue);
        SettingsButton& button = MakeButton(c.activeDefault);
        EXPECT_EQ(button.GetPath(), "Settings/Haptics");
        EXPECT_EQ(Look(), c.lookBefore);
        // For a stored 5 the look starts at 0, the first click stores 1 and the second stores 0,
        // so the odd value is gone after one click.
        Click(button);
        // The fallback of -1 keeps a missing key apart from a stored 0.
        EXPECT_EQ(store.GetInt("Settings/Haptics", -1), c.afterFirst);
        EXPECT_EQ(Look(), c.afterFirst);
        Click(button);
        EXPECT_EQ(store.GetInt("Settings/Haptics", -1), c.afterSecond);
        EXPECT_EQ(Look(), c.afterSecond);
        for (auto& slider : button.sliders)
            EXPECT_EQ(slider->sprite, "circle");
    }
}

TEST_F(SettingsButtonTest, AnEmptyPrefixGivesTheBareSettingsPath) {
    SettingsButton& button = MakeButton(true);
    // Cleared after the button was built, yet the path follows: GetPath works from the current
    // prefix and not from one kept at creation.
    button.prefsPrefix.clear();
    EXPECT_EQ(button.GetPath(), "Settings/");
}

TEST_F(SettingsButtonTest, AClickRaisesTheEditorEventThenVibratesOnlyWhileHapticsAreOn) {
    SettingsButton& button = MakeButton(true);
    Clicks clicks;
    button._onClick.AddListener(engine::Handler<>::Of(&clicks, &Clicks::OnClick));
    Click(button);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(engine::Haptics::Recorder().LightImpactCount(), 1);
    // With haptics off the event must still be raised, so the click count goes to 2 while the
    // impact count stays at 1.
    engine::Haptics::SetEnabled(false);
    Click(button);
    EXPECT_EQ(clicks.count, 2);
    EXPECT_EQ(engine::Haptics::Recorder().LightImpactCount(), 1);
}

// Stores prefix and state as a pair, so a wrong match of the two would show as well as a wrong
// count.
struct Requests {
    std::vector<std::pair<std::string, bool>> seen;
    void OnRequest(const std::string& prefix, bool isActive) { seen.emplace_back(prefix, isActive); }
};

TEST_F(SettingsButtonTest, ACanvasTogglerSendsItsPrefixAndStateAfterTheBaseClick) {
    Requests requests;
    CanvasToggleEventChannel::OnToggleRequest.Subscribe(&requests, &Requests::OnRequest);
    engine::GameObject& object = world.CreateGameObject("open settings");
    auto& button = object.AddComponent<engine::Button>();
    auto& toggler = object.AddComponent<CanvasToggler>();
    // These are set after the component was added to a live object, and the click still sends
    // them, so they are read when the click happens.
    toggler.prefix = "Settings";
    toggler.isActive = true;
    button.Click();
    ASSERT_EQ(requests.seen.size(), 1u);
    EXPECT_EQ(requests.seen[0], std::make_pair(std::string("Settings"), true));
    // The toggler keeps the haptic impact of the settings button's click and adds its request to
    // it.
    EXPECT_EQ(engine::Haptics::Recorder().LightImpactCount(), 1);
    // A button that isn't interactable passes no click on, so the request count stays at 1.
    button.interactable = false;
    button.Click();
    EXPECT_EQ(requests.seen.size(), 1u);
}

} // namespace
