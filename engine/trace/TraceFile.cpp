/*
 * Turns each trace event into one line stamped with the current World's frame and time, and writes
 * it through a buffered C stream. Logging an error can feed an event back into WriteEvent, so
 * file_, writing_ and failed_ together decide whether an event is taken. The first failure stops
 * the trace until the next Open.
 */
#include "engine/trace/TraceFile.h"

#include "engine/core/Log.h"
#include "engine/core/PageConsole.h"
#include "engine/core/World.h"
#include "engine/trace/TraceFormat.h"

#include <cerrno>
#include <cstring>

namespace engine {

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Open(const std::string& path) {
    // Closing first lets a failure on the old file be logged under its old path, before the state
    // is reset.
    Close();
    path_ = path;
    failed_ = false;
    lines_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        failed_ = true;
        Log::Error("Trace {}: cannot create the file ({}); no trace is written", path, std::strerror(errno));
        return false;
    }
    line_.reserve(256);
    return true;
}

void TraceFile::Close() {
    if (!file_) return;
    std::FILE* file = file_;
    // Cleared before fclose, so an event logged by Fail finds no file.
    file_ = nullptr;
    if (std::fclose(file) != 0) Fail("cannot finish the file");
}

void TraceFile::Flush() {
    if (file_ && std::fflush(file_) != 0) Fail("cannot write");
}

void TraceFile::WriteEvent(std::string_view event, TraceFields fields) {
    // A failure's own log line comes back here; it is dropped rather than written half-way.
    if (!file_ || writing_ || failed_) return;
    writing_ = true;
    const World* world = World::CurrentOrNull();
    std::int64_t frame = world ? world->Clock().frameCount : 0;
    double time = world ? world->Clock().time : 0.0;
    line_.clear();
    trace::AppendLine(line_, frame, time, event, fields);
    line_ += '\n';
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size())
        Fail("cannot write");
    else
        ++lines_;
#ifdef __EMSCRIPTEN__
    // In the browser the trace is read from the page's console, one "trace <json>" line per event.
    consoleLine_.assign("trace ").append(line_, 0, line_.size() - 1);
    WritePageConsoleLine(ConsoleStream::Out, consoleLine_);
#endif
    writing_ = false;
}

void TraceFile::Fail(const char* what) {
    // Only the first failure is logged; writing_ is then restored because WriteEvent may still be
    // in progress.
    if (failed_) return;
    failed_ = true;
    bool wasWriting = writing_;
    writing_ = true;
    Log::Error("Trace {}: {} ({}); the rest of the trace is lost", path_, what, std::strerror(errno));
    writing_ = wasWriting;
}

} // namespace engine
