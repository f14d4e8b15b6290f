#include "app/BrowserLoop.h"

#include "app/BrowserPage.h"
#include "engine/core/Log.h"
#include "engine/core/PageConsole.h"

#include <emscripten.h>
#include <utility>

namespace app {
namespace {

std::function<bool()> gFrame;
std::function<void()> gEnded;
bool gReady = false;

void RunFrame(void*) {
    const bool more = gFrame();
    // The frame's console lines, handed to the page once the game's work is done.
    engine::FlushPageConsole();
    if (!more) {
        emscripten_cancel_main_loop();
        engine::Log::Info("host: the run has ended");
        // Taken out first: what the frame held may go with the end.
        std::function<void()> ended = std::move(gEnded);
        gFrame = nullptr;
        gEnded = nullptr;
        ended();
        engine::FlushPageConsole();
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
    engine::FlushPageConsole(); // the start's lines
}

} // namespace app
