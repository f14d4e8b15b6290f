/*
 * Records a stop signal in one flag that StopSignalReceived reads, so the handler does nothing but
 * store a number.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace app {
namespace {

// A handler may interrupt a read of the flag, which this type keeps whole.
volatile std::sig_atomic_t g_stopSignal = 0;

#ifndef __EMSCRIPTEN__
void OnStopSignal(int signal) {
    g_stopSignal = signal;
}
#endif

} // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal that arrives right after them is not wiped
    // out.
    g_stopSignal = 0;
#ifndef __EMSCRIPTEN__
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // One-shot: a run that does not stop when asked ends at the second signal.
    stop.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &stop, &interrupt_);
    sigaction(SIGTERM, &stop, &terminate_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &fileSize_);
#endif
}

StopSignals::~StopSignals() {
#ifndef __EMSCRIPTEN__
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &terminate_, nullptr);
    sigaction(SIGXFSZ, &fileSize_, nullptr);
#endif
}

int StopSignalReceived() {
    return g_stopSignal;
}

} // namespace app
