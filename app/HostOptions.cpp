/*
 * Turns the command-line arguments into a HostOptions, or into a message saying what is wrong with
 * them, and holds the usage and help texts. ParseHostOptions runs one Parser, whose loop splits
 * each argument at '=' and hands the name and the optional value to a chain of name comparisons.
 * The steps share an index, which moves on when a value is taken from the next argument, and a
 * result, which collects options and the error. A failed step returns false up the chain, which
 * ends the loop. Rules that span two options are checked after the loop, so their order on the
 * command line does not matter.
 */
#include "app/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace app {
namespace {

// Taken from HostOptions so that the range checks and the error messages below follow the header
// when a limit changes there.
constexpr int kMaxScreenSide = HostOptions::kMaxScreenSide;
constexpr double kMinDeltaTime = HostOptions::kMinDeltaTime;
constexpr double kMaxDeltaTime = HostOptions::kMaxDeltaTime;

// Takes the text only when strtod used it up to its last character, so "1.5s" fails. `out` may be
// overwritten even when this returns false, so callers must test the result before using it.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and returns infinity for a number too large, such as
    // "1e999". isfinite turns these away, so callers only have to check ranges.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Works for signed and unsigned types. from_chars skips no blanks, reports overflow through `ec`,
// and stops at the first character that does not fit: "1.5" stops at the dot, so `ptr` is not
// `last` and the parse fails.
template <class Int> bool ParseInt(const std::string& text, Int& out) {
    if (text.empty() || text[0] == '+') return false;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return ec == std::errc() && ptr == last;
}

// State of one pass over the arguments. The methods that return bool give false after recording an
// error, and their callers pass that false on without reading further.
struct Parser {
    // A reference, not a copy: the vector must outlive the parser.
    const std::vector<std::string>& args;
    // The argument being read. Value() moves it onto a value it takes, and the loop in
    // RunArguments() then steps past that value.
    std::size_t index = 0;
    ParsedOptions result;

    // Returns false in each case, so a caller can record the message and give up in one statement.
    // An earlier message is kept, since it names the first mistake.
    bool Fail(std::string message) {
        if (result.error.empty()) result.error = std::move(message);
        return false;
    }

    // The value of the option at args[index]: after '=' or the next argument.
    bool Value(const std::string& name, const std::optional<std::string>& inlineValue, std::string& value) {
        if (inlineValue) {
            // An inline value is taken as it stands, even when it starts with "--", so
            // "--trace=--headless" does name a file.
            value = *inlineValue;
        } else if (index + 1 < args.size() && args[index + 1].rfind("--", 0) != 0) {
            // "--trace --headless" is a forgotten value, not a file named "--headless".
            value = args[++index];
        } else {
            return Fail(fmt::format("{} needs a value", name));
        }
        // Catches "--trace=" and an empty argument after the name. The options that take text rely
        // on this, because an empty string in HostOptions means the option was not given.
        if (value.empty()) return Fail(fmt::format("{} needs a value", name));
        return true;
    }

    // A flag can be turned on but not off: "--gles=false" is an error instead of quietly turning
    // GLES on.
    bool Flag(const std::string& name, const std::optional<std::string>& inlineValue, bool& flag) {
        if (inlineValue) return Fail(fmt::format("{} takes no value", name));
        flag = true;
        return true;
    }

    bool Option(const std::string& name, const std::optional<std::string>& inlineValue) {
        HostOptions& o = result.options;
        if (name == "--headless") return Flag(name, inlineValue, o.headless);
        if (name == "--until-outcome") return Flag(name, inlineValue, o.untilOutcome);
        // Help is a flag like the others and does not end the parsing, so a bad option after it
        // still gives an error.
        if (name == "--help" || name == "-h") return Flag(name, inlineValue, o.help);
        if (name == "--gles") return Flag(name, inlineValue, o.gles);
        if (name == "--debug-lines") return Flag(name, inlineValue, o.debugLines);
        if (name == "--profile") return Flag(name, inlineValue, o.profile);

        // Numbers are parsed into a local and checked before they are stored, so a rejected one
        // leaves the option as it was. Text options are written straight into their field.
        std::string value;
        if (name == "--seconds") {
            double seconds = 0;
            if (!Value(name, inlineValue, value)) return false;
            // Zero is accepted, and is not the same as leaving the option out: HasStopOption()
            // asks whether the optional holds a value, not whether that value is above zero.
            if (!ParseDouble(value, seconds) || seconds < 0)
                return Fail(fmt::format("--seconds wants game seconds >= 0, not '{}'", value));
            o.seconds = seconds;
        } else if (name == "--frames") {
            std::int64_t frames = 0;
            if (!Value(name, inlineValue, value)) return false;
            if (!ParseInt(value, frames) || frames < 0)
                return Fail(fmt::format("--frames wants a whole number >= 0, not '{}'", value));
            o.frames = frames;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!Value(name, inlineValue, value)) return false;
            // No sign check is needed: for an unsigned type from_chars does not accept a minus, so
            // "-1" fails. 18446744073709551615 is the largest seed taken, and one more overflows
            // and fails.
            if (!ParseInt(value, seed))
                return Fail(fmt::format("--seed wants a whole number from 0 to 2^64-1, not '{}'", value));
            o.seed = seed;
        } else if (name == "--dt") {
            double dt = 0;
            if (!Value(name, inlineValue, value)) return false;
            // Both ends are allowed: 0.0001 and 1 pass, 0 and 1.5 do not.
            if (!ParseDouble(value, dt) || !(dt >= kMinDeltaTime) || dt > kMaxDeltaTime)
                return Fail(fmt::format("--dt wants seconds from {} to {}, not '{}'", kMinDeltaTime,
                                        kMaxDeltaTime, value));
            o.deltaTime = dt;
        } else if (name == "--width" || name == "--height") {
            // The two sides share one check and differ only in the field written at the end. 1 and
            // 8192 pass, 0 and 8193 do not.
            int side = 0;
            if (!Value(name, inlineValue, value)) return false;
            if (!ParseInt(value, side) || side < 1 || side > kMaxScreenSide)
                return Fail(
                    fmt::format("{} wants pixels from 1 to {}, not '{}'", name, kMaxScreenSide, value));
            (name == "--width" ? o.width : o.height) = side;
        } else if (name == "--scene") {
            if (!Value(name, inlineValue, o.scene)) return false;
        } else if (name == "--input") {
            if (!Value(name, inlineValue, o.inputFile)) return false;
        } else if (name == "--trace") {
            if (!Value(name, inlineValue, o.traceFile)) return false;
        } else if (name == "--data-dir") {
            if (!Value(name, inlineValue, o.dataDir)) return false;
        } else if (name == "--screenshot") {
            if (!Value(name, inlineValue, o.screenshotFile)) return false;
        } else if (name == "--at") {
            double at = 0;
            if (!Value(name, inlineValue, value)) return false;
            if (!ParseDouble(value, at) || at < 0)
                return Fail(fmt::format("--at wants game seconds >= 0, not '{}'", value));
            o.screenshotAt = at;
        } else if (name == "--record") {
            if (!Value(name, inlineValue, o.recordFile)) return false;
        } else {
            return Fail(fmt::format("unknown option '{}'", name));
        }
        return true;
    }

    void Run() {
        RunArguments();
        // Done after the loop so that "--at 5 --screenshot a.png" works as well as the other
        // order. Skipped after an error, when later arguments may not have been read.
        if (result.error.empty() && result.options.screenshotAt && result.options.screenshotFile.empty())
            Fail("--at needs --screenshot FILE");
    }

    void RunArguments() {
        for (; index < args.size(); ++index) {
            const std::string& arg = args[index];
            // Refuses an empty argument, a lone "-" and a bare word. A bare word right after an
            // option that takes a value does not get here, because Value() has already consumed
            // it.
            if (arg.size() < 2 || arg[0] != '-') {
                Fail(fmt::format("unexpected argument '{}'", arg));
                return;
            }
            // The first '=' splits, so "--trace=a=b.txt" gives the value "a=b.txt". Without one,
            // `equals` is npos and the substr below yields the whole argument as the name.
            std::size_t equals = arg.find('=');
            // Stays unset without an '=', which keeps "--trace" (look at the next argument) apart
            // from "--trace=" (an empty value, refused).
            std::optional<std::string> inlineValue;
            if (equals != std::string::npos) inlineValue = arg.substr(equals + 1);
            if (!Option(arg.substr(0, equals), inlineValue)) return;
        }
    }
};

} // namespace

ParsedOptions ParseHostOptions(const std::vector<std::string>& args) {
    Parser parser{args};
    parser.Run();
    // A member is not moved from implicitly on return, so without std::move the options and their
    // strings would be copied.
    return std::move(parser.result);
}

const char* UsageLine() {
    // The adjacent literals join into one line without breaks. A new option has to be added here,
    // in HelpText() and in Parser::Option(), as nothing ties the three together.
    return "usage: trail-arena [--headless] [--seconds S] [--frames N] [--until-outcome] [--seed N] [--dt "
           "SECONDS] "
           "[--scene KEY] [--input FILE] [--trace FILE] [--data-dir DIR] [--width W] [--height H] "
           "[--screenshot FILE [--at SECONDS]] [--record FILE] [--gles] [--debug-lines] [--profile] [--help]";
}

const char* HelpText() {
    // A raw literal, printed with its line breaks and indentation as typed. Limits and defaults
    // such as 8192, 540 and 0.0001 are plain text here, so a change to the constants in
    // HostOptions must be repeated by hand.
    return R"(usage: trail-arena [options]

Plays Trail Arena in a window (F11: full screen). Without a display (or with --headless) the
game runs headless, a fixed step per frame as fast as the machine allows, and ends by printing
one summary line.

  --headless          run without a window even when a display is there
  --seconds S         stop after S seconds of game time
  --frames N          stop after N frames
  --until-outcome     stop one second after the match is won or lost
                      (headless runs stop after five minutes of game time at most)
  --seed N            seed of the game's random draws (0 to 2^64-1); without it (or a recorded
                      file's) each run draws one from the system's entropy, shown in the
                      summary line and the trace's first line, so --seed N replays the run
  --dt SECONDS        game time per headless frame, from 0.0001 to 1 (default 1/60)
  --scene KEY         the first game scene to load in place of the default one
  --input FILE        scripted input, JSON Lines: {"time": seconds} with one of
                      "press": [x, y], "down": [x, y], "move": [x, y], "up": true,
                      "stick": [h, v], "key": name, "key_down": name, "key_up": name,
                      "screen": [w, h] (pixels from the bottom-left corner of the screen; the
                      gamepad's south, east and start buttons and its d-pad's up and down
                      are the keys "pad_south", "pad_east", "pad_start", "pad_up" and
                      "pad_down"),
                      "focus": false / true (the game hidden and shown again: game time stops
                      meanwhile, so a focus line's time counts the seconds paused too);
                      a recorded file adds {"seed": n} and one {"time": t, "dt": d} per
                      frame (d from 0.0001 to 1), which replay the run exactly (a given
                      --seed wins); works in the window too, which then ignores the
                      player and its focus lines (the window pauses when it is hidden
                      itself); at most 64 MiB, a line at most 64 KiB
  --trace FILE        write what happens as JSON Lines (the same run gives the same bytes);
                      no output file may be the input file or a store file of the data
                      directory
  --data-dir DIR      keep preferences and SDK events in DIR instead of the user's data directory
  --width W           screen width in pixels, 1 to 8192 (default 540)
  --height H          screen height in pixels, 1 to 8192 (default 960)
  --screenshot FILE   write a PNG of the frame at the game time given by --at, or of the
                      run's last frame (headless too: drawn offscreen, no display needed)
  --at SECONDS        when to take the screenshot, in game seconds
  --record FILE       write what the player does in the window, with each frame's time
                      step, a focus line each time the window is hidden or shown, and the
                      run's seed, as an input file that replays the run
  --gles              draw with OpenGL ES 3.0 in place of OpenGL 3.3 core
  --debug-lines       draw the physics debug lines
  --profile           print frames per second and the shares of the frame spent in game
                      logic, physics and rendering (headless: every frame is drawn
                      offscreen; in the window: frames are not paced)
  --help              print this text

With no stop option a headless run plays the game scene to its outcome, pressing once
after the start screen shows (unless --input is given).

SIGINT and SIGTERM stop the run at the end of its frame: the trace is ended, the summary
line printed and the data directory left consistent.

Exit status:
  0    the run ended
  1    the input file is unreadable (nothing runs) or has bad lines (each is reported and
       skipped, and the run goes on), the trace, the recording or the screenshot cannot be
       written, or a screenshot is asked for where no picture can be drawn
  2    bad options, or an output file that is the input file or a store file of the data
       directory (nothing runs)
  3    --scene names no scene of the catalogue (nothing runs)
  4    assets/catalogue.json is unreadable or has bad entries (without a boot scene nothing
       runs)
  5    what the run stored (a won level, a setting) could not be saved in the data directory
  130  stopped by SIGINT
  143  stopped by SIGTERM
When several apply: a stop signal, then 5, 4 and 1.
)";
}

} // namespace app
