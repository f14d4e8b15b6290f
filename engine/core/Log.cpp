#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <utility>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool consoleEnabled = true;

    LogState() {
        console = spdlog::stderr_color_st("engine");
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.consoleEnabled) {
        switch (level) {
        case LogLevel::Info: state.console->info("{}", message); break;
        case LogLevel::Warning: state.console->warn("{}", message); break;
        case LogLevel::Error: state.console->error("{}", message); break;
        }
    }
    // A copy, so a listener may remove itself while being called.
    auto listeners = state.listeners;
    for (auto& entry : listeners) entry.second(level, message);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& listeners = State().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, std::string_view message) {
        lines_.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const auto& line : lines_) count += line.level == level ? 1 : 0;
    return count;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const auto& line : lines_)
        if (line.level == level && line.message.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
