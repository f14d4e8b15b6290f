#pragma once
// Builds a collider's Bullet shape from its description and its object's
// world scale, and places it in the world.
#include "engine/physics/internal/Bodies.h"

namespace engine::detail {

// Collision margin of hull shapes; Bullet adds it outside the points.
inline constexpr float kHullMargin = 0.005f;

// Brings the shape up to date; true when the shape object was replaced, so a
// compound holding the old one must take the new one.
bool RefreshShape(ColliderBody& body, const ColliderShape& desc, const Vec3& worldScale);
// A hull's points, scaled, where they wait to be made: before Bullet reads them (a pair's narrow phase,
// a ray's or a sweep's cast, debug drawing, a compound).
void FillPoints(ColliderBody& body);
inline void EnsurePoints(ColliderBody& body) {
    if (body.pointsStale) FillPoints(body);
}
// The shape's placement in world space: its object's placement moved to the shape's centre.
btTransform WorldPoseOf(const ColliderBody& body);
// Placement of the shape relative to the transform of the body it moves with.
btTransform LocalPoseOf(const ColliderBody& body, const Transform& bodyTransform);

// Equal but for rounding: within 1e-5 in place and in each element of the rotation.
inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int row = 0; row < 3; ++row) {
        btVector3 d = (a.getBasis()[row] - b.getBasis()[row]).absolute();
        if (d.x() > 1e-5f || d.y() > 1e-5f || d.z() > 1e-5f) return false;
    }
    return true;
}
inline bool IsIdentity(const btTransform& t) {
    return SamePose(t, btTransform::getIdentity());
}

} // namespace engine::detail
