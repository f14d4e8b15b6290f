#pragma once
// The run's trace file and what the host feeds into it: log lines, preference writes, publishing SDK
// calls, scene events and announced gameplay states. Game code adds its own events through
// engine::Trace; the last line is "end".
#include "engine/trace/TraceFile.h"

#include <cstdint>
#include <string>

namespace engine {
class Assets;
class PreferenceStore;
class PublishingSdk;
} // namespace engine

namespace app {

class RunTrace {
public:
    RunTrace() = default;
    // Writes nothing more, detaches and closes.
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    // Creates the file, becomes the trace sink and starts taking every log line; false (with an error
    // line) when the file cannot be made.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_.IsOpen(); }
    // The file could not be made or written.
    bool Failed() const { return file_.Failed(); }
    void Flush() { file_.Flush(); }
    // The last line, {"frames", "state"}; closes the file.
    void End(std::int64_t frames, const std::string& state);

private:
    void Detach();

    engine::TraceFile file_;
    int logListener_ = 0;
};

// The host's sources. Each writes through engine::Trace and costs nothing without a trace.
void TracePreferenceWrites(engine::PreferenceStore& store);
void TraceSdkCalls(engine::PublishingSdk& sdk);
void TraceSceneEvents(engine::Assets& assets);
void TraceAnnouncedState(const std::string& stateName);
// Notes every light impact that passes the haptics switch as "haptic", then hands it to the backend in
// place before.
void TraceHaptics();

} // namespace app
