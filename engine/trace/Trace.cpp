#include "engine/trace/Trace.h"

namespace engine {
namespace {

// One trace file a process: its owner sets the sink and takes it away again.
TraceSink* g_sink = nullptr;

} // namespace

bool Trace::IsEnabled() {
    return g_sink != nullptr;
}

void Trace::Write(std::string_view event, TraceFields fields) {
    if (g_sink) g_sink->WriteEvent(event, fields);
}

void Trace::SetSink(TraceSink* sink) {
    g_sink = sink;
}

TraceSink* Trace::Sink() {
    return g_sink;
}

} // namespace engine
