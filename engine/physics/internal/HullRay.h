#pragma once
// A ray against a small collider hull, answered from the hull's face planes where the answer is clear:
// Bullet's own ray test against a point cloud is a convex cast (a GJK run) that ends within a centimetre
// of the surface, so only rays that pass well clear of the hull, or well through it from well outside,
// are answered here; the others go to Bullet as before. A box collider's hit is answered the same way.
#include "engine/physics/internal/Bodies.h"

namespace engine::detail {

// Hulls of at most this many points get planes; they have at most kMostPlanes faces.
inline constexpr std::size_t kMostPlanePoints = 16;
inline constexpr std::size_t kMostPlanes = 2 * kMostPlanePoints - 4;

enum class RayVerdict : std::uint8_t { Unsure, Misses, Hits };

// Whether the segment from..to (world space) meets the collider's hull or box, placed at pose, margin
// included. Makes a hull's planes the first time they are asked for (hulls of at most 16 points; a
// larger or flat one is always Unsure). A box is never judged a miss; any other shape is Unsure.
RayVerdict JudgeRay(ColliderBody& body, const btTransform& pose, const btVector3& from, const btVector3& to);

// The face planes (normal, offset: inside where normal . p <= offset) of the hull of the points, or
// none when there are more than 16 of them or they span no volume.
void MakeHullPlanes(const std::vector<Vec3>& points, std::vector<btVector4>& planes);

} // namespace engine::detail
