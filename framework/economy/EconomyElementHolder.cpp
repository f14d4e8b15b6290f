/*
 * Keeps a list of the existing holders for each World and applies balance changes to their
 * elements. Awake puts a holder on the list and on the request channel, and OnDestroy takes it off
 * both. A request goes to the subscribed holders, and those whose element has the requested name
 * add the delta, store the result through the element and announce it.
 */
#include "framework/economy/EconomyElementHolder.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "framework/economy/EconomyElementAmountChangeEventChannel.h"

#include <algorithm>

namespace TolvaneFramework::Economy::Runtime {
namespace {

constexpr const char* kNotFound = "Can't find requested element in _economyElementAmountHolders";

} // namespace

namespace {
// Each World's own: the holders of another World never answer look-ups here.
engine::PerWorld<std::vector<EconomyElementHolder*>> _economyElementAmountHolders;
} // namespace

std::vector<EconomyElementHolder*>& EconomyElementHolder::Registry() {
    return _economyElementAmountHolders;
}

EconomyElement* EconomyElementHolder::GetElementWithName(const std::string& elementName) {
    for (EconomyElementHolder* holder : Registry())
        if (holder->element && holder->element->elementName == elementName) return holder->element.get();
    engine::Log::Write(engine::LogLevel::Warning, kNotFound);
    return nullptr;
}

int EconomyElementHolder::GetAmount(const std::string& elementName) {
    if (EconomyElement* found = GetElementWithName(elementName)) return found->ElementAmount();
    engine::Log::Write(engine::LogLevel::Warning, kNotFound);
    return -1;
}

void EconomyElementHolder::Awake() {
    // A holder without an element is still registered and subscribed, which is why look-ups and
    // requests test element before using it.
    if (!element)
        engine::Log::Error("EconomyElementHolder on '{}': no element set; it answers no request",
                           gameObject().Name());
    Registry().push_back(this);
    EconomyElementAmountChangeEventChannel::OnElementAmountChangeRequest.Subscribe(
        this, &EconomyElementHolder::AddAmountOnRequest);
}

void EconomyElementHolder::OnDestroy() {
    std::vector<EconomyElementHolder*>& holders = Registry();
    auto it = std::find(holders.begin(), holders.end(), this);
    // The list holds raw pointers, so an entry left here would dangle in later look-ups.
    if (it != holders.end()) holders.erase(it);
    EconomyElementAmountChangeEventChannel::OnElementAmountChangeRequest.Unsubscribe(
        this, &EconomyElementHolder::AddAmountOnRequest);
}

void EconomyElementHolder::AddAmountOnRequest(const std::string& name, int delta) {
    if (!element || element->elementName != name) return;
    bool saturated = false;
    // The sum stops at the int limits: a balance of 2147483640 with a delta of 10 becomes
    // 2147483647 and sets saturated.
    const int balance = engine::SaturatingAdd(delta, element->ElementAmount(), saturated);
    // Logged before the new balance is stored, so ElementAmount still gives the old one.
    if (saturated)
        engine::Log::Warning(
            "EconomyElementHolder on '{}': {} {:+} passes the int range; the balance of '{}' "
            "stops at {}",
            gameObject().Name(), element->ElementAmount(), delta, name, balance);
    element->SetElementAmount(balance);
    // The element's own OnAmountChanged has been raised by now; reading the balance again
    // announces any change its subscribers made.
    EconomyElementAmountChangeEventChannel::InvokeAmountChange(*element, element->ElementAmount());
}

} // namespace TolvaneFramework::Economy::Runtime
