#pragma once
// Stands for one economy element in a scene: registers it for look-ups by name, applies the change
// requests that name it and announces each new balance.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "framework/economy/EconomyElement.h"

#include <memory>
#include <string>
#include <vector>

namespace TolvaneFramework::Economy::Runtime {

class EconomyElementHolder : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EconomyElementHolder>& t) {
        t.Field("element", &EconomyElementHolder::element);
    }

    std::shared_ptr<EconomyElement> element;

    // The element of the first registered holder with exactly that name, or nullptr with a warning.
    static EconomyElement* GetElementWithName(const std::string& elementName);
    // That element's balance, or -1 (with the warning twice) when no holder has it.
    static int GetAmount(const std::string& elementName);
    // Every holder that exists, in creation order.
    static const std::vector<EconomyElementHolder*>& Holders() { return Registry(); }

    // Registers itself and subscribes to the change requests.
    void Awake() override;
    void OnDestroy() override;

private:
    void AddAmountOnRequest(const std::string& name, int delta);

    // _economyElementAmountHolders, the current World's.
    static std::vector<EconomyElementHolder*>& Registry();
};

} // namespace TolvaneFramework::Economy::Runtime
