/*
 * Answers a reward request for one currency by asking for visuals and paying out as they arrive.
 * IfElementsMatch keeps the requester's callbacks, prepares the amount and passes its own two
 * callbacks along with the reward request. Those lead back to OnArrive, which requests the balance
 * change for a single visual, and to OnDone.
 */
#include "framework/economy/EconomyElementRewardTriggerBase.h"

#include "framework/economy/EconomyElementAmountChangeEventChannel.h"

namespace TolvaneFramework::Economy::Runtime {

using UI::EconomyElementRewardEventChannel;

void EconomyElementRewardTriggerBase::Awake() {
    EconomyElementRewardEventChannel::OnRequestTriggered.Subscribe(
        this, &EconomyElementRewardTriggerBase::IfElementsMatch);
}

void EconomyElementRewardTriggerBase::OnDestroy() {
    EconomyElementRewardEventChannel::OnRequestTriggered.Unsubscribe(
        this, &EconomyElementRewardTriggerBase::IfElementsMatch);
}

void EconomyElementRewardTriggerBase::IfElementsMatch(EconomyElement* element,
                                                      const UI::RewardCallback& onCoinArrive,
                                                      const UI::RewardCallback& onRewardDone) {
    // Matches by asset identity, not by name; the null test keeps a trigger with no target from
    // matching a request with no element.
    if (!element || element != targetEconomyElement.get()) return;
    onArrive = onCoinArrive;
    onDone = onRewardDone;
    // The amount is worked out and set before the visual count is read and before an arrival can
    // ask for its share.
    CalculateAmount();
    SetAmount();
    // The spawner may outlive this trigger: the callbacks hold it weakly.
    engine::Weak<EconomyElementRewardTriggerBase> self(this);
    EconomyElementRewardEventChannel::RequestReward(
        targetEconomyElement.get(), targetTransform.Get(), VisualEconomyElementCount(),
        [self] {
            if (EconomyElementRewardTriggerBase* trigger = self.Get()) trigger->OnArrive();
        },
        [self] {
            if (EconomyElementRewardTriggerBase* trigger = self.Get()) trigger->OnDone();
        });
}

void EconomyElementRewardTriggerBase::OnArrive() {
    // The balance change is requested before the requester's callback runs, so the callback
    // follows the payment for this arrival.
    if (targetEconomyElement)
        EconomyElementAmountChangeEventChannel::RequestAmountChange(targetEconomyElement->elementName,
                                                                    AmountForSingleVisualArrive());
    // A copy: the callback may start a new request, which replaces onArrive while it runs.
    UI::RewardCallback callback = onArrive;
    if (callback) callback();
}

void EconomyElementRewardTriggerBase::OnDone() {
    // Copied for the same reason as in OnArrive: a new request may replace onDone during the call.
    UI::RewardCallback callback = onDone;
    if (callback) callback();
}

} // namespace TolvaneFramework::Economy::Runtime
