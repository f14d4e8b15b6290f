#include "app/BrowserLoop.h"

#include "app/BrowserPage.h"
#include "engine/core/Log.h"

#include <emscripten.h>
#include <utility>

namespace app {
namespace {

std::function<bool()> gFrame;
bool gReady = false;

void RunFrame(void*) {
    if (!gFrame()) {
        emscripten_cancel_main_loop();
        engine::Log::Info("host: the run has ended");
        return;
    }
    if (gReady) return;
    gReady = true;
    PageFirstFrame();
}

} // namespace

void RunBrowserLoop(std::function<bool()> frame) {
    gFrame = std::move(frame);
    // 0: at the display's rate (requestAnimationFrame); 1: leave this call for good, keeping its stack.
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, 1);
}

} // namespace app
