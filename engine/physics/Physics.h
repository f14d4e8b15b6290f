#pragma once
// Scene queries and settings of the current physics world (the most recently
// created live PhysicsWorld). Without one, queries find nothing.
#include "engine/math/Math.h"

#include <limits>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    // The rigid body the hit collider moves with, or nullptr.
    Rigidbody* rigidbody() const;
    // The hit rigid body's transform, else the hit collider's.
    Transform* transform() const;
};

// Whether a query sees triggers: as the world's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer in layerMask that the ray from origin along
    // direction meets within maxDistance. A ray starting inside a collider does not
    // see that collider; a zero direction sees nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the ray meets any such collider; it stops at the first it finds.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transforms changed by code to physics now; queries and steps do it themselves.
    static void SyncTransforms();
};

} // namespace engine
