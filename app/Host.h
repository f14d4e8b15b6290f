#pragma once
// The trail-arena host: sets up the run's services, boots the application, runs the clock and
// reports how the run ended.
#include "app/HostOptions.h"
#include "app/RunSummary.h"

#include <cstdio>

namespace app {

// Runs the game as the options say and returns the process exit code. A headless run prints its
// summary line to `out`. In the page a windowed run hands over to the browser's frame loop and this
// returns kExitOk at once; the run goes on from the page's event loop, which ends it.
int RunHost(const HostOptions& options);
int RunHost(const HostOptions& options, std::FILE* out);

// Where the assets are: ./assets when it holds a catalogue, otherwise the source tree's.
std::string FindAssetsRoot();

} // namespace app
