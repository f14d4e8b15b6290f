/*
 * Both calls only pass their arguments on to the subscribers of the matching event; no request is
 * stored here.
 */
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"

namespace TolvaneFramework::Economy::Runtime::UI {

// An absent coinCount travels on as absent, so the choice of a default is left to the spawner's
// StartAnim.
void EconomyElementRewardEventChannel::RequestReward(EconomyElement* rewardType, engine::Transform* target,
                                                     std::optional<int> coinCount,
                                                     const RewardCallback& onCoinArrive,
                                                     const RewardCallback& onRewardDone) {
    OnRewardRequest.Invoke(rewardType, target, coinCount, onCoinArrive, onRewardDone);
}

// Carries neither target nor count; a trigger component adds those when it turns this into a
// reward request.
void EconomyElementRewardEventChannel::TriggerRequest(EconomyElement* rewardType,
                                                      const RewardCallback& onCoinArrive,
                                                      const RewardCallback& onRewardDone) {
    OnRequestTriggered.Invoke(rewardType, onCoinArrive, onRewardDone);
}

} // namespace TolvaneFramework::Economy::Runtime::UI
