#pragma once
// The loading curtain's channel: requests to close (true) or open (false) it, and the curtain's own
// activity announcements.
#include "engine/core/Event.h"

namespace TolvaneFramework::Core::SceneManagement {

class LoadingCanvasRequestEventChannel {
public:
    LoadingCanvasRequestEventChannel() = delete;

    static inline engine::ChannelEvent<bool> OnRequest;
    static inline engine::ChannelEvent<bool> OnSetActive;

    // Asks the curtain to close (isActive true, covering the screen) or to open.
    static void InvokeRequest(bool isActive);
    // Raised by the curtain when an animation ends or is interrupted.
    static void InvokeSetActive(bool isActive);
};

} // namespace TolvaneFramework::Core::SceneManagement
