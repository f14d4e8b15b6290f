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
// The shape's placement in world space: its object's placement moved to the shape's centre.
btTransform WorldPoseOf(const ColliderBody& body);
// Placement of the shape relative to the transform of the body it moves with.
btTransform LocalPoseOf(const ColliderBody& body, const Transform& bodyTransform);

} // namespace engine::detail
