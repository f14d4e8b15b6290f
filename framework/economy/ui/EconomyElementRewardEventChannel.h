#pragma once
// The reward fly-in's channel: a trigger request naming only the element, and a reward request with
// the target, the icon count and the two callbacks, which the spawner answers.
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

#include <functional>
#include <optional>

namespace TolvaneFramework::Economy::Runtime {
class EconomyElement;
}

namespace TolvaneFramework::Economy::Runtime::UI {

// A reward callback takes no arguments; an empty one is not called.
using RewardCallback = std::function<void()>;

class EconomyElementRewardEventChannel {
public:
    EconomyElementRewardEventChannel() = delete;

    static inline engine::ChannelEvent<EconomyElement*, engine::Transform*, std::optional<int>,
                                       const RewardCallback&, const RewardCallback&>
        OnRewardRequest;
    static inline engine::ChannelEvent<EconomyElement*, const RewardCallback&, const RewardCallback&>
        OnRequestTriggered;

    // Asks for a fly-in of coinCount icons (the spawner's own count when absent) flying to target;
    // onCoinArrive runs per arriving icon, onRewardDone once the show is over.
    static void RequestReward(EconomyElement* rewardType, engine::Transform* target,
                              std::optional<int> coinCount, const RewardCallback& onCoinArrive,
                              const RewardCallback& onRewardDone);
    // Asks the trigger of rewardType to start its reward.
    static void TriggerRequest(EconomyElement* rewardType, const RewardCallback& onCoinArrive,
                               const RewardCallback& onRewardDone);
};

} // namespace TolvaneFramework::Economy::Runtime::UI
