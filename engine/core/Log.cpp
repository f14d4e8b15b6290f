/*
 * Writes each log line to the console and then hands it to the registered listeners. Formatted
 * calls build their text in WriteFormatted and join plain ones in Write. Console, listener list
 * and id counter live in one state object that State() makes on first use. LogCapture is itself a
 * listener, registered from its constructor until its destructor.
 */
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include "engine/core/PageConsole.h"
#else
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#endif

#include <cstdio>
#include <memory>
#include <utility>

namespace engine {
namespace {

using Listeners = std::vector<std::pair<int, Log::Listener>>;

struct LogState {
#ifndef __EMSCRIPTEN__
    std::shared_ptr<spdlog::logger> console;
#endif
    // Replaced, never changed in place: a line holds the list it began with, so a listener may add or
    // remove listeners while it is called, and writing a line copies nothing.
    std::shared_ptr<const Listeners> listeners = std::make_shared<const Listeners>();
    // Ids start at 1 and count up, so a removed listener's id is not handed out again and 0
    // matches none.
    int nextId = 1;
    bool consoleEnabled = true;
#ifdef __EMSCRIPTEN__
    std::string pageLine; // the console line being written, kept for its room
#endif

#ifndef __EMSCRIPTEN__
    LogState() {
        console = spdlog::stderr_color_st("engine");
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::info);
    }
#endif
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
    // Reached only by a value outside the enum, which then reads as "info".
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.consoleEnabled) {
#ifdef __EMSCRIPTEN__
        // The same "[level] message" line, written directly: spdlog's formatter would be a good share
        // of what a phone downloads for the page.
        state.pageLine.clear();
        state.pageLine.append(1, '[').append(LogLevelName(level)).append("] ").append(message);
        WritePageConsoleLine(ConsoleStream::Err, state.pageLine);
#else
        switch (level) {
        // The message goes in as an argument, not as the format, so braces in it are printed as
        // they are.
        case LogLevel::Info: state.console->info("{}", message); break;
        case LogLevel::Warning: state.console->warn("{}", message); break;
        case LogLevel::Error: state.console->error("{}", message); break;
        }
#endif
    }
    // This copy keeps the list alive while listeners replace it: one removed during the line may
    // still get it, one added starts with the next line.
    const std::shared_ptr<const Listeners> listeners = state.listeners;
    for (const auto& entry : *listeners) entry.second(level, message);
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(fmt::appender(line), format, args);
    // The buffer has no terminating zero, so the length goes along with the pointer.
    Write(level, std::string_view(line.data(), line.size()));
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    int id = state.nextId++;
    auto next = std::make_shared<Listeners>(*state.listeners);
    next->emplace_back(id, std::move(listener));
    state.listeners = std::move(next);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    for (auto it = state.listeners->begin(); it != state.listeners->end(); ++it) {
        if (it->first == id) {
            auto next = std::make_shared<Listeners>(*state.listeners);
            // The iterator belongs to the old list, so its offset is applied to the copy: with ids
            // 1, 3, 4, removing 3 erases offset 1. An unknown id changes nothing.
            next->erase(next->begin() + (it - state.listeners->begin()));
            state.listeners = std::move(next);
            return;
        }
    }
}

// Listeners still get every line while the console is off.
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
    // The callback holds this object's address, so it must be removed before the object goes. The
    // message is copied because the view may not outlast the call.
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

// The level must match exactly: a search at Warning does not find an Error line.
bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const auto& line : lines_)
        if (line.level == level && line.message.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
