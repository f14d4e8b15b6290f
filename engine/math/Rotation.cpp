// Quaternion helpers: Euler conversion in the engine's roll-pitch-yaw order, look and blend operations.
#include "engine/math/Math.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {

namespace {

// Below this cosine of pitch the rotation is treated as gimbal-locked: yaw and roll can no longer be
// told apart from float input, so roll is folded into yaw. Chosen where the two error sources balance.
constexpr double GimbalCosine = 2e-4;

constexpr double Rad2DegD = 180.0 / 3.14159265358979323846;

} // namespace

Quat Euler(float pitchX, float yawY, float rollZ) {
    const Quat yaw = glm::angleAxis(yawY * Deg2Rad, Up);
    const Quat pitch = glm::angleAxis(pitchX * Deg2Rad, Right);
    const Quat roll = glm::angleAxis(rollZ * Deg2Rad, Forward);
    return yaw * pitch * roll;
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 ToEuler(const Quat& q) {
    const double length =
        std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (length == 0.0) return Zero;
    const double w = q.w / length, x = q.x / length, y = q.y / length, z = q.z / length;

    // Entries of the rotation matrix R = Ry(yaw) Rx(pitch) Rz(roll), row-column.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    // atan2 rather than asin keeps pitch accurate near ±90.
    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > GimbalCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    return {WrapAngle(float(pitch * Rad2DegD)), WrapAngle(float(yaw * Rad2DegD)),
            WrapAngle(float(roll * Rad2DegD))};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = normalise(axis);
    if (n == Zero) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = normalise(forward);
    if (f == Zero) return Identity;
    const Vec3 right = glm::cross(normalise(up), f);
    // Up along forward (or no up at all): take the shortest turn from +z instead.
    if (glm::length(right) < 1e-6f) return glm::normalize(glm::rotation(Forward, f));
    const Vec3 r = glm::normalize(right);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    const float k = Clamp01(t);
    const Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - k) + end * k);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quat& a, const Quat& b) {
    // The half-angle from atan2 stays accurate for small angles, where acos of the dot does not.
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float vectorLength = glm::length(Vec3{d.x, d.y, d.z});
    return 2.0f * std::atan2(vectorLength, std::fabs(d.w)) * Rad2Deg;
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    const float angle = Angle(current, target);
    if (angle == 0.0f) return target;
    return Slerp(current, target, maxDegrees / angle);
}

Vec3 ForwardOf(const Quat& q) {
    return q * Forward;
}

} // namespace engine::math
