#include "engine/trace/Trace.h"

#include "engine/core/Event.h"

namespace engine {
namespace {

TraceSink* g_sink = nullptr;

void ResetSink() {
    g_sink = nullptr;
}
[[maybe_unused]] const bool g_resetRegistered = (StaticReset::Register(&ResetSink), true);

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
