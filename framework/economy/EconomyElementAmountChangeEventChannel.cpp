/*
 * Passes requests on by element name and announcements by element reference, so a requester needs
 * only the name while listeners get the element itself.
 */
#include "framework/economy/EconomyElementAmountChangeEventChannel.h"

namespace TolvaneFramework::Economy::Runtime {

void EconomyElementAmountChangeEventChannel::RequestAmountChange(const std::string& e, int i) {
    OnElementAmountChangeRequest.Invoke(e, i);
}

void EconomyElementAmountChangeEventChannel::InvokeAmountChange(EconomyElement& e, int i) {
    OnElementAmountChange.Invoke(e, i);
}

} // namespace TolvaneFramework::Economy::Runtime
