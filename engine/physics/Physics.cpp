/*
 * Forwards static queries to the current physics world, looked up afresh on every call, so no
 * world pointer is kept here. The hit's helpers start from the collider pointer, which the hit
 * does not own, so they need that collider to be still alive.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // A hit on a child collider of a body gives the body's transform, not the child's.
    if (Rigidbody* body = rigidbody()) return &body->transform();
    return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        // Cleared so that a hit reused from an earlier query does not keep its old collider.
        hit = RaycastHit{};
        return false;
    }
    return world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->RaycastAny(origin, direction, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

} // namespace engine
