#include "framework/economy/EconomyElementShower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/economy/EconomyElementAmountChangeEventChannel.h"

#include <fmt/format.h>

namespace TolvaneFramework::Economy::Runtime {
namespace {

// The first label on object or below it, skipping switched-off children. Judged by the objects' own
// flags: during the activation that wakes this component its children are not marked active yet.
engine::Text* FirstLabel(const engine::GameObject& object) {
    if (engine::Text* label = object.GetComponent<engine::Text>()) return label;
    for (engine::Transform* child : object.transform().Children())
        if (child->gameObject().ActiveSelf())
            if (engine::Text* label = FirstLabel(child->gameObject())) return label;
    return nullptr;
}

} // namespace

void EconomyElementShower::Awake() {
    showerText = FirstLabel(gameObject());
    if (!showerText)
        engine::Log::Warning("EconomyElementShower on '{}': no text label on the object or below it",
                             gameObject().Name());
    EconomyElementAmountChangeEventChannel::OnElementAmountChange.Subscribe(this,
                                                                            &EconomyElementShower::SetAmount);
    if (!toShow) {
        engine::Log::Error("EconomyElementShower on '{}': no element to show", gameObject().Name());
        return;
    }
    SetText(toShow->ElementAmount());
}

void EconomyElementShower::OnDestroy() {
    EconomyElementAmountChangeEventChannel::OnElementAmountChange.Unsubscribe(
        this, &EconomyElementShower::SetAmount);
}

void EconomyElementShower::SetAmount(EconomyElement& element, int amount) {
    // Matched by name, not by asset.
    if (toShow && element.elementName == toShow->elementName) SetText(amount);
}

void EconomyElementShower::SetText(int amount) {
    if (engine::Text* label = showerText.Get())
        label->text = fmt::format("{}{}{}", beforeAmountPrefix, amount, afterAmountPrefix);
}

} // namespace TolvaneFramework::Economy::Runtime
