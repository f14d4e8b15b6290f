#pragma once
// The demo's reward: at a won match (or when bound to a control) it starts a fly-in of
// visualCount icons that together add rewardAmount to its element's balance.
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStates.h"
#include "framework/economy/EconomyElementRewardTriggerBase.h"

class DemoCoinRewardTrigger : public TolvaneFramework::Economy::Runtime::EconomyElementRewardTriggerBase {
public:
    using Base = TolvaneFramework::Economy::Runtime::EconomyElementRewardTriggerBase;
    using GameplayStates = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

    static void Describe(engine::TypeBuilder<DemoCoinRewardTrigger>& t) {
        t.Inherit<Base>()
            .Field("visualCount", &DemoCoinRewardTrigger::visualCount)
            .Field("rewardAmount", &DemoCoinRewardTrigger::rewardAmount)
            .Method("GiveReward", &DemoCoinRewardTrigger::GiveReward);
    }

    int visualCount = 5;
    // Split evenly over the icons; a remainder is not paid.
    int rewardAmount = 50;

    int VisualEconomyElementCount() const override { return visualEconomyElementCount_; }
    void SetVisualEconomyElementCount(int value) override { visualEconomyElementCount_ = value; }
    int AmountForSingleVisualArrive() const override { return amountForSingleVisualArrive_; }
    void SetAmountForSingleVisualArrive(int value) override { amountForSingleVisualArrive_ = value; }
    // The icon count.
    void CalculateAmount() override;
    // What each icon adds.
    void SetAmount() override;

    // Raises the trigger request for this trigger's element.
    void GiveReward();

    void Awake() override;
    void OnDestroy() override;

private:
    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);

    int visualEconomyElementCount_ = 0;
    int amountForSingleVisualArrive_ = 0;
};
