#include "app/BrowserLoop.h"

#include "app/BrowserPage.h"
#include "engine/core/Log.h"

#include <emscripten.h>
#include <utility>

namespace app {
namespace {

std::function<bool()> gFrame;
std::function<void()> gEnded;
bool gReady = false;

void RunFrame(void*) {
    if (!gFrame()) {
        emscripten_cancel_main_loop();
        engine::Log::Info("host: the run has ended");
        // Taken out first: what the frame held may go with the end.
        std::function<void()> ended = std::move(gEnded);
        gFrame = nullptr;
        gEnded = nullptr;
        ended();
        return;
    }
    if (gReady) return;
    gReady = true;
    PageFirstFrame();
}

} // namespace

void RunBrowserLoop(std::function<bool()> frame, std::function<void()> ended) {
    gFrame = std::move(frame);
    gEnded = std::move(ended);
    // 0: at the display's rate (requestAnimationFrame); 0: return to the caller, whose stack is not kept.
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, 0);
}

} // namespace app
