/*
 * Appends JSON text straight to the caller's string, so one buffer can be reused from line to
 * line. AppendLine writes the fixed keys and then each field through AppendValue, which picks the
 * spelling by the field's kind. Event names, field names and text values pass through
 * AppendString, and floating-point values through AppendNumber, so each rule lives in one place.
 */
#include "engine/trace/TraceFormat.h"

#include <cmath>
#include <fmt/format.h>
#include <iterator>

namespace engine::trace {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    // C0 and C1 could only start overlong forms and F5 upwards would exceed U+10FFFF, so they fall
    // to the last branch with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    // The mask keeps the lead byte's payload bits: for E2 82 AC, length 3 gives the mask 0x0F and
    // the value 2, and the loop then makes 0x82 and 0x20AC.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // min catches overlong forms such as E0 80 80, which decodes to 0; surrogates are not valid in
    // UTF-8 either.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += "\\ufffd";
                // One byte is skipped, so a valid character right after a broken lead byte is
                // kept.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
                fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // out already holds earlier text, so the sign check must look only at what is added here.
    std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{:.{}f}", value, kDecimals);
    // A tiny negative rounds to "-0.0000"; the sign would only make equal runs look different.
    if (out.compare(start, std::string::npos, "-0.0000") == 0) out.erase(start, 1);
}

void AppendValue(std::string& out, const TraceField& field) {
    switch (field.kind) {
    case TraceField::Kind::Int:
        fmt::format_to(std::back_inserter(out), "{}", field.integer);
        break;
    case TraceField::Kind::Float:
        AppendNumber(out, field.real);
        break;
    case TraceField::Kind::Bool:
        out += field.integer ? "true" : "false";
        break;
    case TraceField::Kind::Text:
        AppendString(out, field.text);
        break;
    case TraceField::Kind::Vec2:
    case TraceField::Kind::Vec3: {
        // A Vec2 leaves a padding zero in vector[2] that must not be printed.
        int count = field.kind == TraceField::Kind::Vec2 ? 2 : 3;
        out += '[';
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += ',';
            AppendNumber(out, field.vector[i]);
        }
        out += ']';
        break;
    }
    }
}

void AppendLine(std::string& out, std::int64_t frame, double time, std::string_view event,
                TraceFields fields) {
    // Frame 12, time 0.5, event spawn and an integer field hp of 3 give
    // {"frame":12,"time":0.5000,"event":"spawn","hp":3}.
    fmt::format_to(std::back_inserter(out), "{{\"frame\":{},\"time\":", frame);
    AppendNumber(out, time);
    out += ",\"event\":";
    AppendString(out, event);
    for (const TraceField& field : fields) {
        out += ',';
        AppendString(out, field.name);
        out += ':';
        AppendValue(out, field);
    }
    out += '}';
}

} // namespace engine::trace
