#pragma once
// The physics engine of one World, on Bullet: owned by whoever creates it and
// registered as the World's service (World::AddService). Each fixed step it pushes the
// transforms code has changed, applies MovePosition / MoveRotation, steps,
// writes moved bodies back to their transforms and finds the pairs that began
// or ended touching; their call-backs run in OnContacts, exits first, each in
// creation order of the colliders. Destroying it lets go of every body and
// takes it out of every World it was registered with.
#include "engine/core/World.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"

#include <memory>

namespace engine {

class Collider;
namespace detail {
struct PhysicsWorldImpl;
}

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current World's physics, or nullptr.
    static PhysicsWorld* Current();

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    const LayerCollisionMatrix& Layers() const;
    // Applies to every pair from now on. (An object's own layer is read by every query at
    // once, and by contacts when a pair first comes within reach.)
    void SetLayers(const LayerCollisionMatrix& layers);
    // Whether queries see triggers when they do not say (true to begin with).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the ray meets anything at all: stops at the first collider it accepts, not the nearest.
    bool RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Pushes the transforms changed by code to Bullet now.
    void SyncTransforms();

    // Where collider outlines go, a line at a time, each to be shown for duration seconds of game time.
    using OutlineSink = void (*)(const Vec3& from, const Vec3& to, float duration);
    // Set: after each step the outline of every collider goes to sink, each line lasting one step, for
    // a view that draws them (the host's --debug-lines hands them to the debug lines). nullptr: none.
    void SetOutlineSink(OutlineSink sink) { outlineSink_ = sink; }

    // Bodies Bullet holds (colliders standing alone and rigid bodies): for tests and benchmarks.
    int BodyCount() const;

    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnContacts() override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    detail::PhysicsWorldImpl& Impl() { return *impl_; }
    // A collider is being freed: no world may keep a pair that names it.
    static void ForgetCollider(const Collider& collider);

    std::unique_ptr<detail::PhysicsWorldImpl> impl_;
    OutlineSink outlineSink_ = nullptr;
};

} // namespace engine
