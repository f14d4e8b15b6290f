#pragma once
// What the game tells the page it runs in (web/index.html's window.trailArenaPage): its first frame is
// drawn (the loading screen goes), a match starts or ends (the screen is kept on meanwhile, portrait
// where the browser lets a page lock it), and the last match's frame work figures
// (window.trailArenaFrameWork).
#include "app/FrameWorkMeter.h"

namespace app {

void PageFirstFrame();
void PageMatchRunning(bool running);
void PagePublishFrameWork(const FrameWorkFigures& figures);

} // namespace app
