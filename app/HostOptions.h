#pragma once
// The command line of trail-arena: what a run does and when it stops.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
    static constexpr double kDefaultDeltaTime = 1.0 / 60.0;
    // A frame's time step, from --dt or an input file: small steps still move the float game clock
    // (time reaches the stop options and the five-minute cap), large ones still play the game.
    static constexpr double kMinDeltaTime = 1e-4;
    static constexpr double kMaxDeltaTime = 1.0;
    // The largest screen side: a picture of 8192 x 8192 pixels takes 256 MiB.
    static constexpr int kMaxScreenSide = 8192;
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

// The process exit codes, also listed in --help. When several apply, a stop signal wins, then the
// unsaved store, the broken catalogue and the file problem, in that order.
inline constexpr int kExitOk = 0;
// The input file is unreadable (no run) or has bad lines (skipped; the run goes on), the trace,
// recording or screenshot cannot be written, or no picture can be drawn for a screenshot.
inline constexpr int kExitFileProblem = 1;
// Bad options, an output file that is the input file or one of the data directory's store files.
inline constexpr int kExitBadOptions = 2;
// --scene names no scene of the catalogue; nothing runs.
inline constexpr int kExitUnknownScene = 3;
// assets/catalogue.json is unreadable or has bad entries; without a boot scene nothing runs.
inline constexpr int kExitBrokenCatalogue = 4;
// What the run stored (a won level, a setting) could not be written to the data directory.
inline constexpr int kExitNotSaved = 5;
// SIGINT and SIGTERM stop the run at the end of its frame: 128 + the signal's number.
inline constexpr int kExitInterrupted = 130;
inline constexpr int kExitTerminated = 143;

} // namespace app
