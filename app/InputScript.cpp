/*
 * Turns JSON Lines text into timed input lists and plays the events back into the input system.
 * LoadInputScript reads the file in pieces and passes the text to ParseInputScript, which splits
 * it into lines and has ReadLine check one parsed object at a time. Good lines land in the script
 * as a seed, a frame, a focus change or an event; bad ones are logged and counted, and parsing
 * goes on. Events are sorted by time at the end, because InputScriptPlayer walks them with a
 * single index that never goes back. Focus changes are left to the host.
 */
#include "app/InputScript.h"

#include "app/HostOptions.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using Kind = ScriptedEvent::Kind;
using nlohmann::json;

// An event is due once the frame's game time reaches it, give or take float rounding.
constexpr double kTimeTolerance = 1e-6;

struct EventName {
    const char* name;
    Kind kind;
};
// A row ties a field name in the file to its kind. A new kind needs a row here and a case in both
// switches, ReadLine's and OnInput's.
constexpr EventName kEventNames[] = {
    {"press", Kind::Press},   {"down", Kind::Down},   {"move", Kind::Move},        {"up", Kind::Up},
    {"stick", Kind::Stick},   {"key", Kind::Key},     {"key_down", Kind::KeyDown}, {"key_up", Kind::KeyUp},
    {"screen", Kind::Screen}, {"focus", Kind::Focus},
};

// The limits come from HostOptions, but the error texts in ReadLine spell them out (0.0001 to 1, 1
// to 8192), so a changed limit needs its text changed too.
constexpr double kMinFrameStep = HostOptions::kMinDeltaTime;
constexpr double kMaxFrameStep = HostOptions::kMaxDeltaTime;
constexpr double kMaxScreenSide = HostOptions::kMaxScreenSide;

// What one line holds.
enum class LineKind { Event, Frame, Seed };

const EventName* FindEventName(const std::string& name) {
    for (const EventName& e : kEventNames)
        if (name == e.name) return &e;
    return nullptr;
}

// Far beyond any screen; keeps the narrowing to float defined. The input system clamps further.
constexpr double kCoordinateLimit = 1e9;

// Leaves a and b alone unless both entries are numbers. A huge coordinate is clamped, not refused:
// [1e12, 5] comes out as 1e9 and 5.
bool ReadPair(const json& value, float& a, float& b) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    auto narrow = [](double v) {
        return static_cast<float>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
    };
    a = narrow(value[0].get<double>());
    b = narrow(value[1].get<double>());
    return true;
}

std::string ReadSeed(const json& object, std::uint64_t& seed) {
    if (object.size() != 1) return "\"seed\" stands alone on its line";
    // The object is const, so this lookup cannot add the key; it needs the key to be there, which
    // ReadLine has checked before the call.
    const json& value = object["seed"];
    // The parser stores 7 as unsigned, -1 as signed, and 7.0 or a number past 2^64-1 as floating
    // point, so of these just 7 passes. The second test admits a non-negative value held as
    // signed.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
        return "\"seed\" must be a whole number from 0 to 2^64-1";
    seed = value.get<std::uint64_t>();
    return {};
}

// Fills event or frame from one parsed line and says which; returns what is wrong, or an empty string.
std::string ReadLine(const json& object, ScriptedEvent& event, ScriptedFrame& frame, std::uint64_t& seed,
                     LineKind& kind) {
    if (!object.is_object()) return "not a JSON object";
    if (object.contains("seed")) {
        kind = LineKind::Seed;
        return ReadSeed(object, seed);
    }
    kind = LineKind::Event;
    const EventName* found = nullptr;
    bool hasTime = false;
    // The json object keeps its keys sorted, so fields arrive in name order, not as written.
    // "down" comes before "dt" and is caught by the found test in the "dt" branch; "press" comes
    // after it and is caught by the Frame test further down.
    for (const auto& [name, value] : object.items()) {
        if (name == "dt") {
            if (found || kind == LineKind::Frame) return "\"dt\" goes alone with \"time\"";
            if (!value.is_number() || !(value.get<double>() >= kMinFrameStep) ||
                value.get<double>() > kMaxFrameStep)
                return "\"dt\" must be seconds from 0.0001 to 1";
            frame.dt = static_cast<float>(value.get<double>());
            kind = LineKind::Frame;
            continue;
        }
        if (name == "time") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
                return "\"time\" must be game seconds >= 0";
            event.time = value.get<double>();
            hasTime = true;
            continue;
        }
        const EventName* e = FindEventName(name);
        if (!e) return "unknown field \"" + name + "\"";
        if (kind == LineKind::Frame) return "\"dt\" goes alone with \"time\"";
        if (found) return std::string("more than one event (\"") + found->name + "\" and \"" + name + "\")";
        found = e;
        event.kind = e->kind;
        switch (e->kind) {
        case Kind::Press:
        case Kind::Down:
        case Kind::Move:
        case Kind::Stick:
            if (!ReadPair(value, event.x, event.y)) return "\"" + name + "\" must be [number, number]";
            break;
        case Kind::Up:
            if (value != json(true)) return "\"up\" must be true";
            break;
        case Kind::Focus:
            if (!value.is_boolean()) return "\"focus\" must be true or false";
            // Focus travels in x as 1 or 0; ParseInputScript turns it back into a bool.
            event.x = value.get<bool>() ? 1.0f : 0.0f;
            break;
        case Kind::Screen:
            // ReadPair has to run first, as the range tests read the x and y it fills. [1280, 720]
            // passes; [1280.5, 720] fails the floor test.
            if (!ReadPair(value, event.x, event.y) || event.x < 1 || event.y < 1 ||
                event.x > kMaxScreenSide || event.y > kMaxScreenSide || event.x != std::floor(event.x) ||
                event.y != std::floor(event.y))
                return "\"screen\" must be [width, height] in whole pixels from 1 to 8192";
            break;
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (!value.is_string()) return "\"" + name + "\" must be a key name";
            event.key = value.get<std::string>();
            // Checked while parsing, so an unknown name is reported with its line number before
            // the run plays it.
            if (engine::keys::IndexOf(event.key) == engine::keys::kUnknown)
                return "unknown key \"" + event.key + "\"";
            break;
        }
    }
    if (!hasTime) return "no \"time\"";
    if (kind == LineKind::Frame) {
        frame.time = event.time;
        return {};
    }
    if (!found) return "no event (press, down, move, up, stick, key, key_down, key_up, screen, focus or dt)";
    return {};
}

} // namespace

InputScript ParseInputScript(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline ends at text.size(); start then moves past the end and the
        // loop stops. A newline at the very end adds no empty line.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The UTF-8 byte order mark is dropped before the blank test, so a first line holding
        // nothing else counts as blank.
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.size() > kMaxLineBytes) {
            engine::Log::Error("Input file {}:{}: longer than {} KiB; line skipped", sourceName, lineNumber,
                               kMaxLineBytes / 1024);
            ++script.badLines;
            continue;
        }

        // Too deep a line is refused unparsed, as the asset files are.
        bool tooDeep = engine::FindTooDeepNesting(line) != std::string_view::npos;
        // With exceptions off, a syntax error comes back as a discarded value. A line nested too
        // deep gets the same mark, so tooDeep must be tested first when the message is chosen.
        json object =
            tooDeep ? json(json::value_t::discarded) : json::parse(line.begin(), line.end(), nullptr, false);
        ScriptedEvent event;
        ScriptedFrame frame;
        std::uint64_t seed = 0;
        LineKind kind = LineKind::Event;
        std::string problem = tooDeep ? fmt::format("nested deeper than {} levels", engine::kMaxJsonDepth)
                              : object.is_discarded() ? "not valid JSON"
                                                      : ReadLine(object, event, frame, seed, kind);
        // script.seed is an optional, so a first seed of 0 counts as given. The first seed stays
        // and the later line is counted as bad.
        if (problem.empty() && kind == LineKind::Seed && script.seed) problem = "a second \"seed\"";
        if (!problem.empty()) {
            engine::Log::Error("Input file {}:{}: {}; line skipped", sourceName, lineNumber, problem);
            ++script.badLines;
            continue;
        }
        switch (kind) {
        case LineKind::Seed:
            script.seed = seed;
            break;
        case LineKind::Frame:
            frame.line = lineNumber;
            script.frames.push_back(frame);
            break;
        case LineKind::Event:
            event.line = lineNumber;
            if (event.kind == Kind::Focus)
                script.focus.push_back({event.time, event.x != 0.0f, lineNumber});
            else
                script.events.push_back(std::move(event));
            break;
        }
    }
    // Stable, so a down and an up both at 1.5 s keep their file order; swapped, the up would reach
    // the input system before its down.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
    std::stable_sort(script.focus.begin(), script.focus.end(),
                     [](const ScriptedFocus& a, const ScriptedFocus& b) { return a.time < b.time; });
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // On some platforms a directory opens as a stream and fails only when read, so it is kept from
    // opening at all.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        engine::Log::Error("Input file {}: cannot read it ({})", path,
                           std::filesystem::is_directory(path, ec) ? "it is a directory"
                                                                   : std::strerror(errno));
        InputScript script;
        script.readable = false;
        return script;
    }
    // Read in pieces up to the limit, so /dev/zero or a huge file cannot take all memory.
    std::string text;
    std::vector<char> piece(64 * 1024);
    // The last, short piece makes read fail although bytes arrived, so gcount decides whether they
    // are kept. A 100 KiB file gives 64 KiB, then 36 KiB with a failed read, then 0, which ends
    // the loop.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            engine::Log::Error("Input file {}: larger than {} MiB; not read", path,
                               kMaxFileBytes / (1024 * 1024));
            InputScript script;
            script.readable = false;
            return script;
        }
    }
    return ParseInputScript(text, path);
}

// Takes the script over by move but keeps just a reference to the input system, which must outlive
// the player.
InputScriptPlayer::InputScriptPlayer(InputScript script, engine::InputSystem& input)
    : script_(std::move(script)), input_(input) {}

// Hands over the due events in list order and stops at the first one still to come, which is right
// only because the list is sorted. With frames at 0.50 s and 0.52 s, an event at 0.51 s goes out
// in the second.
void InputScriptPlayer::OnInput() {
    const double now = engine::Time::GameTimePrecise();
    for (; next_ < script_.events.size() && script_.events[next_].time <= now + kTimeTolerance; ++next_) {
        const ScriptedEvent& e = script_.events[next_];
        switch (e.kind) {
        case Kind::Press:
            input_.PointerPress(e.x, e.y);
            break;
        case Kind::Down:
            input_.PointerDown(e.x, e.y);
            break;
        case Kind::Move:
            input_.PointerMove(e.x, e.y);
            break;
        case Kind::Up:
            input_.PointerUp();
            break;
        case Kind::Stick:
            input_.SetStick(e.x, e.y);
            break;
        case Kind::Key:
            input_.KeyPress(e.key);
            break;
        case Kind::KeyDown:
            input_.KeyDown(e.key);
            break;
        case Kind::KeyUp:
            input_.KeyUp(e.key);
            break;
        case Kind::Screen:
            // The cast loses nothing for a parsed script: ReadLine admits whole numbers from 1 to
            // 8192 and no others.
            input_.SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
            break;
        case Kind::Focus:
            break; // the host's, between frames
        }
    }
}

} // namespace app
