// Scalar, vector and text helpers; rotations live in Rotation.cpp.
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <string_view>

namespace engine::math {

namespace {

// Smallest length treated as a direction.
constexpr float NormaliseEpsilon = 0.00001f;
// Below this product of lengths two vectors have no angle between them.
constexpr float AngleEpsilon = 1e-15f;

// `value` with two decimals as fmt's "{:.2f}" writes it (the float's exact value rounded to the
// nearest hundredth, a half to the even one), into out (24 characters); returns the length, or 0 for a
// value that is not finite or too large, which fmt writes. Through fmt each value parses its format
// and goes through the general float writer, many calls in the page's size-optimised code; this
// multiplies by 100 exactly in a double (24 + 7 bits) and rounds that. A computer car's destination
// pick logs two vectors, most of that frame's extra work on a slow phone's page.
std::size_t WriteTwoDecimals(float value, char* out) {
    if (!std::isfinite(value)) return 0;
    const double hundredths = std::fabs(static_cast<double>(value)) * 100.0;
    if (!(hundredths < 1e18)) return 0;
    const double whole = std::floor(hundredths);
    const double rest = hundredths - whole; // exact
    auto rounded = static_cast<std::uint64_t>(whole);
    if (rest > 0.5 || (rest == 0.5 && (rounded & 1u) != 0)) ++rounded;
    char digits[20]; // least significant first, at least "0.00"'s three
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    } while (rounded != 0 || count < 3);
    std::size_t length = 0;
    if (std::signbit(value)) out[length++] = '-';
    for (int i = count - 1; i >= 2; --i)
        out[length++] = digits[i];
    out[length++] = '.';
    out[length++] = digits[1];
    out[length++] = digits[0];
    return length;
}

// Two decimals; a value that rounds to zero prints as "0.00", never "-0.00".
std::string Component(float value) {
    std::string text = fmt::format("{:.2f}", value);
    if (text == "-0.00") text = "0.00";
    return text;
}

} // namespace

Vec3 normalise(const Vec3& v) {
    const float length = glm::length(v);
    return length > NormaliseEpsilon ? v / length : Vec3{0.0f};
}

float Angle(const Vec3& from, const Vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < AngleEpsilon) return 0.0f;
    const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to) {
    const float angle = Angle(from, to);
    return glm::dot(Up, glm::cross(from, to)) >= 0.0f ? angle : -angle;
}

Vec3 RotateAboutY(const Vec3& v, float degrees) {
    const float a = degrees * Deg2Rad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

float YawOf(const Vec3& direction) {
    if (direction.x == 0.0f && direction.z == 0.0f) return 0.0f;
    return WrapAngle(std::atan2(direction.x, direction.z) * Rad2Deg);
}

Vec3 DirectionFromYaw(float yawDegrees) {
    const float a = yawDegrees * Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float WrapAngle(float degrees) {
    return Repeat(degrees, 360.0f);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, 1e-6f);
}

std::string ToText(const Vec3& v) {
    char out[kMaxTextLength];
    return std::string(out, WriteText(v, out));
}

std::size_t WriteText(const Vec3& v, char* out) {
    char* const end = out + kMaxTextLength;
    char* at = out;
    const auto put = [&](std::string_view text) {
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end - at));
        at = std::copy_n(text.data(), n, at);
    };
    for (int i = 0; i < 3; ++i) {
        put(i == 0 ? "(" : ", ");
        char* const component = at;
        char fast[24];
        if (const std::size_t length = WriteTwoDecimals(v[i], fast))
            put(std::string_view(fast, length));
        else
            at = fmt::format_to_n(at, static_cast<std::size_t>(end - at), "{:.2f}", v[i]).out;
        // A value that rounds to zero prints as "0.00", never "-0.00".
        if (std::string_view(component, static_cast<std::size_t>(at - component)) == "-0.00")
            at = std::copy(component + 1, at, component);
    }
    put(")");
    return static_cast<std::size_t>(at - out);
}

std::string ToText(const Vec2& v) {
    return fmt::format("({}, {})", Component(v.x), Component(v.y));
}

} // namespace engine::math
