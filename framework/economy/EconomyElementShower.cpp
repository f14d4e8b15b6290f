/*
 * Keeps a label in step with one balance: Awake writes the starting amount, and later
 * announcements pass through SetAmount, which filters them, to SetText, which formats the text.
 */
#include "framework/economy/EconomyElementShower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/economy/EconomyElementAmountChangeEventChannel.h"

#include <fmt/format.h>

namespace TolvaneFramework::Economy::Runtime {

void EconomyElementShower::Awake() {
    showerText = GetComponentInChildren<engine::Text>();
    if (!showerText)
        engine::Log::Warning("EconomyElementShower on '{}': no text label on the object or below it",
                             gameObject().Name());
    // Subscribed before the check of toShow, so a component without an element is subscribed too;
    // SetAmount then ignores what it hears.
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
    // With "x" before and " left" after, 250 reads "x250 left". A label that is gone or was not
    // found is skipped.
    if (engine::Text* label = showerText.Get())
        label->text = fmt::format("{}{}{}", beforeAmountPrefix, amount, afterAmountPrefix);
}

} // namespace TolvaneFramework::Economy::Runtime
