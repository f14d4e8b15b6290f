/*
 * Requests a coin reward when a match is won. The base class handles the element, while this class
 * supplies the icon count and each icon's share. CalculateAmount has to run before SetAmount,
 * which divides by the stored count.
 */
#include "game/demo/DemoCoinRewardTrigger.h"

#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Economy::Runtime::UI::EconomyElementRewardEventChannel;
using TolvaneFramework::Economy::Runtime::UI::RewardCallback;

void DemoCoinRewardTrigger::Awake() {
    Base::Awake();
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &DemoCoinRewardTrigger::GameplayStateChangeEventChannelOnOnStateChange);
}

// Undoes Awake in reverse: the own subscription goes first, the base's part last.
void DemoCoinRewardTrigger::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &DemoCoinRewardTrigger::GameplayStateChangeEventChannelOnOnStateChange);
    Base::OnDestroy();
}

void DemoCoinRewardTrigger::CalculateAmount() {
    SetVisualEconomyElementCount(visualCount);
}

void DemoCoinRewardTrigger::SetAmount() {
    const int count = VisualEconomyElementCount();
    // Integer division drops the remainder: 50 over 5 icons gives 10 each, while 50 over 6 gives 8
    // each and pays 48. A count of zero or less yields 0 instead of a division by zero.
    SetAmountForSingleVisualArrive(count > 0 ? rewardAmount / count : 0);
}

void DemoCoinRewardTrigger::GiveReward() {
    EconomyElementRewardEventChannel::TriggerRequest(targetEconomyElement.get(), RewardCallback(),
                                                     RewardCallback());
}

void DemoCoinRewardTrigger::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    if (state == GameplayStates::Win) GiveReward();
}
