#pragma once
// Shows one economy element's balance in a text label, between a text before and a text after the
// number, and follows the change announcements for that element's name.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "framework/economy/EconomyElement.h"

#include <memory>
#include <string>

namespace TolvaneFramework::Economy::Runtime {

class EconomyElementShower : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EconomyElementShower>& t) {
        t.Field("showerText", &EconomyElementShower::showerText)
            .Field("toShow", &EconomyElementShower::toShow)
            .Field("beforeAmountPrefix", &EconomyElementShower::beforeAmountPrefix)
            .Field("afterAmountPrefix", &EconomyElementShower::afterAmountPrefix);
    }

    // Replaced on creation by the first label on this object or below it.
    engine::Weak<engine::Text> showerText;
    std::shared_ptr<EconomyElement> toShow;
    std::string beforeAmountPrefix;
    std::string afterAmountPrefix;

    // Finds the label, subscribes to the announcements and shows the current balance.
    void Awake() override;
    void OnDestroy() override;

private:
    void SetAmount(EconomyElement& element, int amount);
    void SetText(int amount);
};

} // namespace TolvaneFramework::Economy::Runtime
