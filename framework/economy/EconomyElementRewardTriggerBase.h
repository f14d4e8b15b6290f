#pragma once
// Base of the components that start a reward fly-in for one element: turns a trigger request for
// that element into a reward request, and asks for the balance to grow on each icon's arrival.
// A concrete trigger says how many icons fly and what each one adds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "framework/economy/EconomyElement.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"

#include <memory>

namespace TolvaneFramework::Economy::Runtime {

class EconomyElementRewardTriggerBase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EconomyElementRewardTriggerBase>& t) {
        t.Field("targetTransform", &EconomyElementRewardTriggerBase::targetTransform)
            .Field("targetEconomyElement", &EconomyElementRewardTriggerBase::targetEconomyElement);
    }

    // Transform component for animated rewards.
    engine::Weak<engine::Transform> targetTransform;
    // Economy element that reward spawners will be use.
    std::shared_ptr<EconomyElement> targetEconomyElement;

    // How many icons to show.
    virtual int VisualEconomyElementCount() const = 0;
    virtual void SetVisualEconomyElementCount(int value) = 0;
    // How much each arriving icon adds.
    virtual int AmountForSingleVisualArrive() const = 0;
    virtual void SetAmountForSingleVisualArrive(int value) = 0;
    // Compute the two amounts, in this order: CalculateAmount, then SetAmount.
    virtual void SetAmount() = 0;
    virtual void CalculateAmount() = 0;
    // One icon arrived: asks for AmountForSingleVisualArrive more, then calls the caller's callback.
    virtual void OnArrive();

    // Subscribes to the trigger requests; an override calls this one.
    void Awake() override;
    // Unsubscribes again; an override calls this one.
    void OnDestroy() override;

protected:
    EconomyElementRewardTriggerBase() = default;

    // The callbacks of the latest accepted request.
    UI::RewardCallback onArrive;
    UI::RewardCallback onDone;

private:
    void IfElementsMatch(EconomyElement* element, const UI::RewardCallback& onCoinArrive,
                         const UI::RewardCallback& onRewardDone);
    void OnDone();
};

} // namespace TolvaneFramework::Economy::Runtime
