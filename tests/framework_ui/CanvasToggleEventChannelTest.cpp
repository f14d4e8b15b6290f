/*
 * Checks that a toggle request reaches the current subscribers with its prefix and flag unchanged.
 * The channel doesn't filter by prefix, so a panel has to compare it itself. The event is static
 * and shared by all users of the channel.
 */
#include "framework/ui/settings/CanvasToggleEventChannel.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using TolvaneFramework::UI::Runtime::Settings::CanvasToggleEventChannel;

namespace {

struct Panel {
    std::vector<std::string> heard;
    void CanvasToggleEventChannelOnOnToggleRequest(const std::string& prefix, bool isActive) {
        heard.push_back(prefix + (isActive ? " open" : " close"));
    }
};

class CanvasToggleEventChannelTest : public ::testing::Test {
protected:
};

TEST_F(CanvasToggleEventChannelTest, RequestWithoutSubscribersDoesNothing) {
    CanvasToggleEventChannel::Invoke("Settings", true);
    EXPECT_EQ(CanvasToggleEventChannel::OnToggleRequest.HandlerCount(), 0u);
}

TEST_F(CanvasToggleEventChannelTest, EverySubscriberHearsEveryRequestWhateverItsPrefix) {
    Panel settings, shop;
    // Kept in a variable because unsubscribing takes the same object and method pair as
    // subscribing.
    auto handler = &Panel::CanvasToggleEventChannelOnOnToggleRequest;
    CanvasToggleEventChannel::OnToggleRequest.Subscribe(&settings, handler);
    CanvasToggleEventChannel::OnToggleRequest.Subscribe(&shop, handler);

    CanvasToggleEventChannel::Invoke("Settings", true);
    // Leaves between the two requests, so the shop hears the first one alone, although the second
    // carries its own prefix.
    CanvasToggleEventChannel::OnToggleRequest.Unsubscribe(&shop, handler);
    CanvasToggleEventChannel::Invoke("Shop", false);

    EXPECT_EQ(settings.heard, (std::vector<std::string>{"Settings open", "Shop close"}));
    EXPECT_EQ(shop.heard, std::vector<std::string>{"Settings open"});
}

} // namespace
