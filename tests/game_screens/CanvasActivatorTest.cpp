/*
 * Checks how a panel answers toggle requests sent over a static channel, and that the haptics
 * toggler flips a global switch. A panel is built closed with the prefix "Settings"; a request
 * carries a prefix and a flag, and either the panel's own default toggle or its listeners act on
 * it. The channel outlives each test's world, so a panel has to take its handler off when it is
 * destroyed.
 */
#include "game/screens/CanvasActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"
#include "game/screens/HapticToggler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using TolvaneFramework::UI::Runtime::Settings::CanvasActivator;
using TolvaneFramework::UI::Runtime::Settings::CanvasToggleEventChannel;
using TolvaneFramework::UI::Runtime::Settings::HapticToggler;

namespace {

// Keeps the prefixes in the order they arrive and ignores the flag. The handler points at this
// object, so it must live until the last request is sent.
struct Heard {
    std::vector<std::string> prefixes;
    void OnRequest(const std::string& prefix, bool) { prefixes.push_back(prefix); }
};

class Panels : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("s"); }

    CanvasActivator& Panel(bool useSetActiveToggleDefault) {
        // Between BeginBuild and EndBuild the fields can be set before the panel wakes, so it
        // starts with its prefix and toggle choice in place.
        world.BeginBuild();
        engine::GameObject& object = world.CreateGameObject("panel");
        auto& panel = object.AddComponent<CanvasActivator>();
        panel.prefix = "Settings";
        panel.useSetActiveToggleDefault = useSetActiveToggleDefault;
        world.EndBuild({&object});
        return panel;
    }

    engine::World world;
};

TEST_F(Panels, APanelStartsClosedAndOpensAndClosesOnlyOnItsExactPrefix) {
    CanvasActivator& panel = Panel(true);
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
    // The prefix differs only in its first letter's case, which is enough for no match.
    CanvasToggleEventChannel::Invoke("settings", true);
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
    CanvasToggleEventChannel::Invoke("Settings", true);
    EXPECT_TRUE(panel.gameObject().ActiveSelf());
    CanvasToggleEventChannel::Invoke("Shop", false);
    EXPECT_TRUE(panel.gameObject().ActiveSelf());
    CanvasToggleEventChannel::Invoke("Settings", false);
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
}

TEST_F(Panels, WithoutTheDefaultTogglePanelStaysClosedButItsListenersHearEveryRequest) {
    CanvasActivator& panel = Panel(false);
    Heard heard;
    panel.OnToggleRequest.AddListener(
        engine::Handler<const std::string&, bool>::Of(&heard, &Heard::OnRequest));
    CanvasToggleEventChannel::Invoke("Settings", true);
    CanvasToggleEventChannel::Invoke("Shop", true);
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
    EXPECT_EQ(heard.prefixes, (std::vector<std::string>{"Settings", "Shop"}));
}

TEST_F(Panels, ADestroyedPanelLeavesTheChannel) {
    CanvasActivator& panel = Panel(true);
    world.Destroy(panel.gameObject());
    // Destroy is followed by a frame so that the removal is carried out before the channel is
    // used.
    world.Step(1.0f / 60);
    CanvasToggleEventChannel::Invoke("Settings", true);
    EXPECT_EQ(CanvasToggleEventChannel::OnToggleRequest.HandlerCount(), 0u);
}

TEST(HapticTogglerTest, ToggleFlipsTheHapticsSwitch) {
    HapticToggler toggler;
    // The switch is shared by the whole process, so the test sets a known start. Two toggles leave
    // it on again.
    engine::Haptics::SetEnabled(true);
    toggler.Toggle();
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    toggler.Toggle();
    EXPECT_TRUE(engine::Haptics::IsEnabled());
}

} // namespace
