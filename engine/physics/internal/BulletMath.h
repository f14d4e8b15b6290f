#pragma once
// Conversions between the engine's glm types and Bullet's. The library is the
// single-precision build (bullet.pc, not bullet-float64.pc).
#include "engine/math/Math.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

static_assert(sizeof(btScalar) == sizeof(float), "engine_physics links the single-precision Bullet");

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace engine::detail
