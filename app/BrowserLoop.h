#pragma once
// The browser's frame loop: the page calls one frame per animation frame, and window.trailArenaReady
// turns true after the first (the page's loading screen goes then).
#include <functional>

namespace app {

// Has the page call `frame` once per animation frame, from its event loop once this has returned,
// until it returns false; `ended` is called once then. The two hold what the frames need: nothing on
// the caller's stack outlives this call.
void RunBrowserLoop(std::function<bool()> frame, std::function<void()> ended);

} // namespace app
