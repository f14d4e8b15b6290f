#pragma once
// The process's signals during a run: SIGINT and SIGTERM ask the run to stop at the end of its frame
// (a second one ends the process at once), and SIGXFSZ is ignored, so a write past the file-size
// limit fails with an error line instead of killing the game. The page has no signals.
namespace app {

// Installs the handlers and forgets any earlier stop request.
void InstallStopSignals();
// The signal that asked for the stop, or 0.
int StopSignalReceived();

} // namespace app
