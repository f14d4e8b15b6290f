#pragma once
// Runs the real trail-arena program as a child process and reports what the kernel measured of it.
#include <string>
#include <vector>

namespace bootbench {

struct HostRun {
    bool ok = false;          // started and exited with code 0
    double wallSeconds = 0.0; // from just before the start to the exit
    long peakResidentKb = 0;  // the child's peak resident set (ru_maxrss)
    std::string summary;      // the summary line it printed
};

// Runs the host headless with `args`, waiting for it to exit. Its data directory is `dataDir`, or a
// fresh one (removed afterwards) when that is empty.
HostRun RunHost(const std::vector<std::string>& args, const std::string& dataDir = {});

} // namespace bootbench
