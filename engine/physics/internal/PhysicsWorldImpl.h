#pragma once
// The Bullet world behind a PhysicsWorld and the bookkeeping that mirrors the
// physics components into it.
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/Bodies.h"
#include "engine/physics/internal/Broadphase.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/PairFilter.h"
#include "engine/physics/internal/TriggerOverlaps.h"

#include <memory>
#include <vector>

namespace engine {
class PhysicsWorld;
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    // Components joining and leaving (Registration.cpp).
    // Enabling a collider again reuses the body it had.
    void AddCollider(Collider& collider);
    void DisableCollider(Collider& collider);
    // The collider is going for good.
    void RemoveCollider(Collider& collider);
    // The shape changed, or (placement) what it moves with or whether it is a trigger.
    void ColliderChanged(Collider& collider, bool placement);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void RigidbodyChanged(Rigidbody& rigidbody);
    void SetLayers(const LayerCollisionMatrix& matrix);

    // Keeping Bullet in step with the transforms (Sync.cpp).
    void SyncTransforms();
    // The same, for a ray that sees the given layers (and triggers, or not): a trigger it cannot hit
    // may wait for the step to be posed.
    void SyncTransformsForRay(int layerMask, bool hitTriggers);
    void Step(float deltaTime);
    void Queue(TransformNode& node);

    // Queries (Queries.cpp).
    // hit null: any accepted collider ends the search, where the nearest is not needed.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                 QueryTriggerInteraction triggers);
    // Moves a controller's capsule by motion with collisions; returns CollisionFlags.
    int MoveController(ColliderBody& controller, const Vec3& motion, float skinWidth);
    Bounds WorldBounds(const ColliderBody& body);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    LayerCollisionMatrix layers;
    PairFilter filter;
    ContactTracker contacts;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    float stepLength = 0.0f;      // the last fixed step, for drag
    bool rigidbodiesDirty = true; // some rigid body has settings, shape or place to catch up on

    static constexpr int kReservedPairs = 4096;        // overlapping pairs Bullet has room for from the start
    static constexpr std::size_t kFirstNodes = 256;    // a match's colliders and bodies at once
    std::vector<std::unique_ptr<TransformNode>> nodes; // every node made; the unused wait in freeNodes
    std::vector<TransformNode*> freeNodes;
    std::vector<TransformNode*> dirty;
    // Triggers whose rigid body's pose was written back by the step: the next step's move poses them
    // again, so they are posed on their own only when something asks before (a query) or no move comes.
    std::vector<ColliderBody*> staleTriggers;
    std::vector<std::unique_ptr<ColliderBody>> colliders;
    std::vector<std::unique_ptr<RigidbodyBody>> rigidbodies; // in registration order
    std::vector<Collider*> scratch;
    std::vector<ColliderBody*> scratchBodies;
    std::vector<const btDbvtNode*> rayStack; // a walk of the broadphase's trees for a ray

private:
    TransformNode& NodeFor(Transform& transform);
    void ReleaseNodeIfUnused(TransformNode& node);
    // Whether a rigid body of this world stands on the transform's object or one above it.
    bool RigidbodyAtOrAbove(const Transform& transform) const;
    RigidbodyBody* OwnerFor(const ColliderBody& body) const;
    // Puts the collider where it belongs; true when it was placed anew (and posed).
    bool Place(ColliderBody& body);
    void Unplace(ColliderBody& body);
    void UpdateMembership(ColliderBody& body);
    void Pose(ColliderBody& body);
    void RefreshColliderShape(ColliderBody& body);
    void SyncCollider(ColliderBody& body, std::uint64_t version);
    void SyncChanged();
    // Poses the stale triggers a query on these layers could meet (every one with ~0 and true).
    void PoseStaleTriggers(std::uint32_t layerMask, bool hitTriggers);
    void ForgetStale(ColliderBody& body);
    void SyncRigidbody(RigidbodyBody& body);
    void RebuildCompound(RigidbodyBody& body);
    void ApplySettings(RigidbodyBody& body);
    void UpdateMass(RigidbodyBody& body);
    void ResetPairs(btCollisionObject& object);
    void ApplyMoves();
    void PullPoses();
    void MarkSubtreeForPlacement(GameObject& root);
};

} // namespace engine::detail
