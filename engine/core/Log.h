#pragma once
// The engine log: one line per message, through spdlog (on the page, written straight to stderr).
// Tests and the trace attach a listener to see every line.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    // Formats into a buffer on the stack (a line of up to 500 characters takes no heap block), then writes.
    static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

    template <class... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        WriteFormatted(LogLevel::Info, f, fmt::make_format_args(args...));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(args...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        WriteFormatted(LogLevel::Error, f, fmt::make_format_args(args...));
    }
    // An exception is logged at error level with its message.
    static void Exception(const std::exception& e) { Write(LogLevel::Error, e.what()); }

    // Listeners are called after the line is written; returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Silences the console output (tests that provoke errors on purpose).
    static void SetConsoleEnabled(bool enabled);
};

// Collects every line while alive: the test-side sink.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment, LogLevel level = LogLevel::Error) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_ = 0;
};

} // namespace engine
