#include "engine/services/BrowserStorage.h"

#include <emscripten.h>

namespace engine {
namespace {

// One copy at a time, started on the next turn of the page's event loop so a frame's writes go
// together; a request during a copy runs one more copy after it.
// clang-format off
EM_JS(void, ta_request_browser_sync, (), {
    var sync = Module.taBrowserSync || (Module.taBrowserSync = {running: false, again: false});
    if (sync.running) {
        sync.again = true;
        return;
    }
    sync.running = true;
    setTimeout(function run() {
        sync.again = false;
        FS.syncfs(false, function(error) {
            if (error)
                console.error("[error] Preferences: the copy to IndexedDB failed (" + error + ")");
            else
                console.log("prefs synced");
            if (sync.again)
                setTimeout(run, 0);
            else
                sync.running = false;
        });
    }, 0);
});
// clang-format on

} // namespace

void RequestBrowserSync() {
    ta_request_browser_sync();
}

} // namespace engine
