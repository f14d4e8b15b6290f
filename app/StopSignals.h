#pragma once
// The process's signals during a run: SIGINT and SIGTERM ask the run to stop at the end of its frame
// (a second one ends the process at once), and SIGXFSZ is ignored, so a write past the file-size
// limit fails with an error line instead of killing the game. The page has no signals.
#include <signal.h>

namespace app {

// Installs the handlers for its lifetime, forgetting any earlier stop request, and puts the
// process's own handlers back at its end.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
#ifndef __EMSCRIPTEN__
    struct sigaction interrupt_ {};
    struct sigaction terminate_ {};
    struct sigaction fileSize_ {};
#endif
};

// The signal that asked for the stop, or 0.
int StopSignalReceived();

} // namespace app
