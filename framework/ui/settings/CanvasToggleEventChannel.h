#pragma once
// The channel of panel requests: which panel (by its name prefix) is to be open or closed. Every
// subscriber hears every request; filtering by prefix is the subscriber's business.
#include "engine/core/Event.h"

#include <string>

namespace TolvaneFramework::UI::Runtime::Settings {

class CanvasToggleEventChannel {
public:
    CanvasToggleEventChannel() = delete;

    static inline engine::ChannelEvent<const std::string&, bool> OnToggleRequest;

    // Asks the panel named prefix to open (isActive true) or close.
    static void Invoke(const std::string& prefix, bool isActive);
};

} // namespace TolvaneFramework::UI::Runtime::Settings
