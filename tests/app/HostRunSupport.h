#pragma once
// Runs the host in this process and collects what it prints, for scenario tests.
#include "app/Host.h"
#include "engine/core/Log.h"
#include "tests/app/TempDir.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

struct Outcome {
    int exitCode;
    std::string printed;
};

// One in-process run; what it prints is caught in a temporary file.
inline Outcome RunInProcess(const app::HostOptions& options) {
    std::FILE* out = std::tmpfile();
    engine::Log::SetConsoleEnabled(false);
    int code = app::RunHost(options, out);
    engine::Log::SetConsoleEnabled(true);
    std::rewind(out);
    std::string printed;
    std::array<char, 512> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), out))
        printed.append(buffer.data(), n);
    std::fclose(out);
    return {code, printed};
}

inline app::HostOptions Headless(const TempDir& dir, const std::string& dataDir) {
    app::HostOptions o;
    o.headless = true;
    o.dataDir = dir.File(dataDir);
    return o;
}

// Every line of a trace file, parsed.
inline std::vector<nlohmann::json> TraceEvents(const std::string& traceFile) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(traceFile));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// An input file's press line, in pixels from the bottom-left corner of the screen.
inline std::string Press(double time, float x, float y) {
    return nlohmann::json{{"time", time}, {"press", {x, y}}}.dump() + "\n";
}

// In pixels of the 540 x 960 screen: the start screen's settings button (top right), and the settings
// panel's haptics toggle (the upper row), sound toggle (the lower row) and close button.
constexpr float kSettingsX = 485.0f, kSettingsY = 905.0f;
constexpr float kHapticsX = 365.0f, kHapticsY = 517.0f;
constexpr float kSoundX = 365.0f, kSoundY = 443.0f;
constexpr float kCloseX = 270.0f, kCloseY = 360.0f;

} // namespace apptest
