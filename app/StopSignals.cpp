#include "app/StopSignals.h"

#include <csignal>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace app {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

#ifndef __EMSCRIPTEN__
void OnStopSignal(int signal) {
    g_stopSignal = signal;
}
#endif

} // namespace

void InstallStopSignals() {
    g_stopSignal = 0;
#ifndef __EMSCRIPTEN__
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // One-shot: a run that does not stop when asked ends at the second signal.
    stop.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int StopSignalReceived() {
    return g_stopSignal;
}

} // namespace app
