#pragma once
// The economy's channel: requests that a named element's balance change by a delta, and the
// announcements of a balance after such a change.
#include "engine/core/Event.h"

#include <string>

namespace TolvaneFramework::Economy::Runtime {

class EconomyElement;

class EconomyElementAmountChangeEventChannel {
public:
    EconomyElementAmountChangeEventChannel() = delete;

    static inline engine::ChannelEvent<const std::string&, int> OnElementAmountChangeRequest;
    static inline engine::ChannelEvent<EconomyElement&, int> OnElementAmountChange;

    // Asks every holder of the element named e to add i to its balance.
    static void RequestAmountChange(const std::string& e, int i);
    // Announces element e's balance i after a change; raised by the holders.
    static void InvokeAmountChange(EconomyElement& e, int i);
};

} // namespace TolvaneFramework::Economy::Runtime
