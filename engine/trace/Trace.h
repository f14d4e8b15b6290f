#pragma once
// The run's trace: any module notes what happened ("spawn", "death", "consume", ...) as an event with
// named fields. The host attaches a sink that writes the lines; with no sink a Write costs one check.
#include "engine/math/Math.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One named value of a trace event. Text is referenced, not copied: build fields in the Write call.
struct TraceField {
    enum class Kind : std::uint8_t { Int, Float, Bool, Text, Vec2, Vec3 };

    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TraceField(std::string_view n, T value)
        : name(n), kind(Kind::Int), integer(static_cast<std::int64_t>(value)) {}
    TraceField(std::string_view n, float value) : name(n), kind(Kind::Float), real(value) {}
    TraceField(std::string_view n, double value) : name(n), kind(Kind::Float), real(value) {}
    TraceField(std::string_view n, bool value) : name(n), kind(Kind::Bool), integer(value ? 1 : 0) {}
    TraceField(std::string_view n, const char* value) : name(n), kind(Kind::Text), text(value ? value : "") {}
    TraceField(std::string_view n, std::string_view value) : name(n), kind(Kind::Text), text(value) {}
    TraceField(std::string_view n, const std::string& value) : name(n), kind(Kind::Text), text(value) {}
    TraceField(std::string_view n, const Vec2& value)
        : name(n), kind(Kind::Vec2), vector{value.x, value.y, 0.0f} {}
    TraceField(std::string_view n, const Vec3& value)
        : name(n), kind(Kind::Vec3), vector{value.x, value.y, value.z} {}

    std::string_view name;
    Kind kind;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string_view text;
    float vector[3] = {0.0f, 0.0f, 0.0f};
};

using TraceFields = std::initializer_list<TraceField>;

// Receives every trace event; TraceFile is the one that writes JSON Lines.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void WriteEvent(std::string_view event, TraceFields fields) = 0;
};

class Trace {
public:
    Trace() = delete;

    // True while a sink is attached; lets a caller skip building costly fields.
    static bool IsEnabled();
    // Hands the event to the sink, if any.
    static void Write(std::string_view event, TraceFields fields = {});
    // nullptr detaches. The sink must outlive its time here.
    static void SetSink(TraceSink* sink);
    static TraceSink* Sink();
};

} // namespace engine
