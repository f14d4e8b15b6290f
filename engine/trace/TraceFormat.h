#pragma once
// How trace lines are spelled: numbers with fixed decimals and escaped UTF-8 text, so the same run
// always gives the same bytes.
#include "engine/trace/Trace.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::trace {

inline constexpr int kDecimals = 4;

// A JSON string literal; invalid UTF-8 becomes U+FFFD.
void AppendString(std::string& out, std::string_view text);
// Fixed kDecimals decimals; "-0.0000" is written as "0.0000", NaN and infinities as null.
void AppendNumber(std::string& out, double value);
void AppendValue(std::string& out, const TraceField& field);
// {"frame":F,"time":T,"event":E,<fields in order>} without a newline; appended to out.
void AppendLine(std::string& out, std::int64_t frame, double time, std::string_view event,
                TraceFields fields);

} // namespace engine::trace
