#pragma once
// The trace sink that writes JSON Lines to a file: one object a line, each with the frame number, the
// frame's game seconds and the event, then the event's fields in the order given.
#include "engine/trace/Trace.h"

#include <cstdio>
#include <string>

namespace engine {

class TraceFile final : public TraceSink {
public:
    TraceFile() = default;
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Creates or truncates the file; one error line and false when it cannot.
    bool Open(const std::string& path);
    // Flushes and closes; later events are dropped.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Pushes buffered lines to the file (the host does so once per frame).
    void Flush();
    // Open or a write failed since the last Open.
    bool Failed() const { return failed_; }
    // Lines written since Open.
    std::size_t LineCount() const { return lines_; }

    // Frame and time come from the current World (0 and 0 before there is one).
    void WriteEvent(std::string_view event, TraceFields fields) override;

private:
    void Fail(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string line_;
#ifdef __EMSCRIPTEN__
    std::string consoleLine_; // the page's copy of the line, kept for its room
#endif
    std::size_t lines_ = 0;
    bool writing_ = false;
    bool failed_ = false;
};

} // namespace engine
