#pragma once
// The command line of trail-arena: what a run does and when it stops.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
    static constexpr double kDefaultDeltaTime = 1.0 / 60.0;
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    bool headless = false;
    std::optional<double> seconds;      // stop once this much game time has passed
    std::optional<std::int64_t> frames; // stop after this many frames
    bool untilOutcome = false;          // stop one second after Win or Lose is announced
    std::optional<std::uint64_t> seed;
    double deltaTime = kDefaultDeltaTime; // seconds per headless frame
    std::string scene;                    // first game scene key; empty: the default one
    std::string inputFile;
    std::string traceFile;
    std::string dataDir; // empty: the per-user data directory
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string screenshotFile;         // write a PNG of one frame here
    std::optional<double> screenshotAt; // the frame at this game time; none: the run's last frame
    std::string recordFile;             // write the window's input (with frame steps and seed) here
    bool gles = false;                  // GLES 3.0 in place of GL 3.3 core
    bool debugLines = false;            // draw the physics debug lines
    bool profile = false;               // report frames per second and where the frame's time goes
    bool help = false;

    // --seconds, --frames or --until-outcome was given.
    bool HasStopOption() const { return seconds || frames || untilOutcome; }
};

struct ParsedOptions {
    HostOptions options;
    std::string error; // empty when the command line was good
    bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. "--name value" and "--name=value" both work; a later
// option overrides an earlier one.
ParsedOptions ParseHostOptions(const std::vector<std::string>& args);

// One line naming every option, for errors.
const char* UsageLine();
// The full --help text.
const char* HelpText();

// The process exit codes. A file problem: the input file is unreadable (no run) or has bad lines
// (skipped; the run goes on), the trace, recording or screenshot cannot be written, or no picture can
// be drawn for a screenshot.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileProblem = 1;
inline constexpr int kExitBadOptions = 2;

} // namespace app
