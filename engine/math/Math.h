// Vector, rotation and scalar helpers shared by the engine and the game.
// World: y up, left-handed; yaw is degrees about y, clockwise seen from above, yaw 0 faces +z, 90 faces +x.
#pragma once

#include <cstddef>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4; // r g b a

namespace math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = Pi / 180.0f;

inline const Vec3 Up{0.0f, 1.0f, 0.0f};
inline const Vec3 Forward{0.0f, 0.0f, 1.0f};
inline const Vec3 Right{1.0f, 0.0f, 0.0f};
inline const Vec3 Zero{0.0f, 0.0f, 0.0f};
inline const Vec3 One{1.0f, 1.0f, 1.0f};
inline const Quat Identity{1.0f, 0.0f, 0.0f, 0.0f}; // w x y z

// --- Vectors ---

// v / |v| when |v| > 0.00001, otherwise the zero vector.
Vec3 normalise(const Vec3& v);
// Degrees from `from` to `to` about world up: + when up · (from × to) >= 0; 0 for (near) zero vectors.
float signedAngle(const Vec3& from, const Vec3& to);
// Unsigned degrees between two directions; 0 for (near) zero vectors.
float Angle(const Vec3& from, const Vec3& to);
// Turns v by `degrees` about world y; positive turns +z toward +x.
Vec3 RotateAboutY(const Vec3& v, float degrees);
// Yaw in degrees [0, 360) of a direction's x-z part; 0 for a vertical or zero direction.
float YawOf(const Vec3& direction);
// Unit x-z direction that has the given yaw.
Vec3 DirectionFromYaw(float yawDegrees);
// Moves current toward target by at most maxDelta, never past it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Component-wise lerp with t clamped to [0, 1].
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

// --- Rotations ---

// Rotation from Euler degrees, applied roll (z) first, then pitch (x), then yaw (y).
Quat Euler(float pitchX, float yawY, float rollZ);
Quat Euler(const Vec3& degrees);
// Euler degrees (x pitch, y yaw, z roll) of a rotation, each in [0, 360); roll is 0 at pitch ±90.
Vec3 ToEuler(const Quat& q);
// Rotation by `degrees` about `axis` (normalised here); identity for a zero axis.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z faces `forward` and whose +y leans toward `up`; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
// Normalised lerp along the shorter arc, t clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);
// Turns current toward target by at most maxDegrees.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);
// The +z axis of a rotation (where it faces).
Vec3 ForwardOf(const Quat& q);

// --- Scalars ---

float Clamp(float value, float min, float max);
float Clamp01(float value);
// a + (b - a) t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Moves current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length).
float Repeat(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Angle in degrees wrapped into [0, 360).
float WrapAngle(float degrees);
// 1 for values >= 0, otherwise -1.
float Sign(float value);
// True when a and b differ by no more than a relative float tolerance.
bool Approximately(float a, float b);

// --- Text ---

// "(x.xx, y.yy, z.zz)", two decimals, as log lines print vectors.
std::string ToText(const Vec3& v);
// "(x.xx, y.yy)".
std::string ToText(const Vec2& v);

// ToText's text formatted in place, so a log line takes no heap block: Log::Info("at {}", math::Text(v)).
struct Vec3Text {
    Vec3 v;
};
inline Vec3Text Text(const Vec3& v) {
    return {v};
}
inline constexpr std::size_t kMaxTextLength = 160;
// Writes ToText's text into out (kMaxTextLength characters); returns its length.
std::size_t WriteText(const Vec3& v, char* out);

} // namespace math
} // namespace engine

template <> struct fmt::formatter<engine::math::Vec3Text> : fmt::formatter<fmt::string_view> {
    template <class Context> auto format(const engine::math::Vec3Text& text, Context& context) const {
        char out[engine::math::kMaxTextLength];
        const std::size_t length = engine::math::WriteText(text.v, out);
        return fmt::formatter<fmt::string_view>::format(fmt::string_view(out, length), context);
    }
};
