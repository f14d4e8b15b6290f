#pragma once
// The browser's frame loop: the page calls one frame per animation frame, and window.trailArenaReady
// turns true after the first (the page's loading screen goes then).
#include <functional>

namespace app {

// Runs `frame` once per animation frame until it returns false. Never returns to the caller: the page
// lives on, and what the caller holds on its stack stays alive for it.
void RunBrowserLoop(std::function<bool()> frame);

} // namespace app
