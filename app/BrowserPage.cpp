/*
 * Passes the game's news to the page through small JavaScript functions, each called by a C++
 * function that turns its arguments into plain numbers. Without a window object the calls do
 * nothing, and the two page call-backs are skipped while trailArenaPage is not set.
 */
#include "app/BrowserPage.h"

#include <emscripten.h>

namespace {

// The page and the web test read these names: quoted, so the script's optimiser keeps them.
// clang-format off
EM_JS(void, ta_page_first_frame, (), {
    if (typeof window === "undefined") return;
    window["trailArenaReady"] = true;
    if (window["trailArenaPage"]) window["trailArenaPage"]["firstFrame"]();
});

EM_JS(void, ta_page_match_running, (int running), {
    if (typeof window !== "undefined" && window["trailArenaPage"]) window["trailArenaPage"]["matchRunning"](running !== 0);
});

// Puts a new object in place at each call, so a reader gets one match's figures together; it does
// not need trailArenaPage.
EM_JS(void, ta_page_frame_work, (double frames, double medianMs, double p95Ms, double maxMs, double framesPerSecond,
                                 double multiStepShare), {
    if (typeof window === "undefined") return;
    window["trailArenaFrameWork"] = {
        "frames": frames, "medianMs": medianMs, "p95Ms": p95Ms, "maxMs": maxMs, "framesPerSecond": framesPerSecond,
        "multiStepShare": multiStepShare
    };
});
// clang-format on

} // namespace

namespace app {

void PageFirstFrame() {
    ta_page_first_frame();
}

void PageMatchRunning(bool running) {
    ta_page_match_running(running ? 1 : 0);
}

void PagePublishFrameWork(const FrameWorkFigures& figures) {
    // The 64-bit count crosses as a double, which holds whole numbers exactly up to 2^53.
    ta_page_frame_work(static_cast<double>(figures.frames), figures.medianMs, figures.p95Ms, figures.maxMs,
                       figures.framesPerSecond, figures.multiStepShare);
}

} // namespace app
