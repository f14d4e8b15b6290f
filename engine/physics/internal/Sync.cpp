// Keeping Bullet in step with the transforms: only what changed since the last
// sync is pushed (the watched transforms queue themselves), rigid bodies are
// written back after the step.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <cmath>

namespace engine::detail {

void PhysicsWorldImpl::SyncTransforms() {
    SyncChanged();
    PoseStaleTriggers(~0u, true);
}

void PhysicsWorldImpl::SyncTransformsForRay(int layerMask, bool hitTriggers) {
    SyncChanged();
    PoseStaleTriggers(static_cast<std::uint32_t>(layerMask), hitTriggers);
}

void PhysicsWorldImpl::PoseStaleTriggers(std::uint32_t layerMask, bool hitTriggers) {
    if (staleTriggers.empty() || !hitTriggers) return;
    std::size_t kept = 0;
    for (ColliderBody* trigger : staleTriggers) {
        if (!trigger->stale) continue; // posed since
        if ((layerMask >> trigger->Layer() & 1u) == 0) {
            staleTriggers[kept++] = trigger;
            continue;
        }
        Pose(*trigger);
    }
    staleTriggers.resize(kept);
}

void PhysicsWorldImpl::ForgetStale(ColliderBody& body) {
    if (!body.stale) return;
    body.stale = false;
    std::erase(staleTriggers, &body);
}

void PhysicsWorldImpl::SyncChanged() {
    // Colliders of a rigid body and its moves by code mark it through its node.
    if (!dirty.empty()) rigidbodiesDirty = true;
    for (std::size_t i = 0; i < dirty.size(); ++i) {
        TransformNode& node = *dirty[i];
        node.queued = false;
        std::uint64_t version = node.transform->WorldVersion();
        if (node.rigidbody && node.rigidbody->syncedVersion != version) node.rigidbody->teleport = true;
        for (ColliderBody* body = node.colliders; body; body = body->nextOnNode)
            SyncCollider(*body, version);
    }
    dirty.clear();
    if (!rigidbodiesDirty) return;
    rigidbodiesDirty = false;
    for (auto& body : rigidbodies)
        SyncRigidbody(*body);
}

void PhysicsWorldImpl::SyncCollider(ColliderBody& body, std::uint64_t version) {
    const Transform& transform = *body.transform;
    bool moved = version != body.syncedVersion;
    body.syncedVersion = version;
    bool reshaped = body.shapeDirty || (moved && transform.LossyScale() != body.scale) || !body.shape;
    if (reshaped) RefreshColliderShape(body);
    bool posed = body.attachDirty && Place(body); // a new placement is posed there
    if (posed || !(moved || reshaped)) return;
    // A trail segment rising or sinking only rescales: a mesh collider of its own then stands where it
    // stood (its pose does not depend on its own scale), so only its box is refreshed.
    const std::uint64_t key = version - transform.ScaleChanges();
    const bool samePlace = key == body.posedKey && body.desc.kind == ColliderShape::Kind::Mesh &&
                           !body.owner && !body.solidChild && body.object;
    if (samePlace) {
        if (body.inWorld) world.updateSingleAabb(body.object.get());
        return;
    }
    // A new centre moves the shape too; a new shape gets its box here.
    Pose(body);
}

void PhysicsWorldImpl::RefreshColliderShape(ColliderBody& body) {
    body.shapeDirty = false;
    bool wasEmpty = body.empty;
    bool replaced = RefreshShape(body, body.collider->Shape(), body.transform->LossyScale());
    if (body.solidChild) {
        if (replaced || wasEmpty != body.empty)
            RebuildCompound(*body.owner);
        else
            body.owner->compoundDirty = true;
        return;
    }
    if (!body.object || !body.placed) return; // placing it takes the new shape
    if (replaced) {
        body.object->setCollisionShape(body.shape.get());
        if (body.inWorld) ResetPairs(*body.object);
    }
    // Its box is refreshed once, by the pose that follows in SyncCollider (or by joining the world).
    UpdateMembership(body);
}

void PhysicsWorldImpl::Pose(ColliderBody& body) {
    if (body.solidChild) {
        if (body.childIndex < 0) return;
        btCompoundShape& compound = *body.owner->compound;
        btTransform local = LocalPoseOf(body, *body.owner->node->transform);
        if (SamePose(local, compound.getChildTransform(body.childIndex))) return;
        compound.updateChildTransform(body.childIndex, local, false);
        body.owner->compoundDirty = true;
        // Moved off the body's origin, or back onto it: the body's shape changes with it.
        bool lone = body.owner->solids.size() == 1 && IsIdentity(local);
        if ((body.owner->direct != nullptr) != lone) RebuildCompound(*body.owner);
        return;
    }
    if (!body.object) return;
    body.stale = false;
    body.object->setWorldTransform(WorldPoseOf(body));
    const Transform& transform = *body.transform;
    body.posedKey = transform.WorldVersion() - transform.ScaleChanges();
    if (body.inWorld) world.updateSingleAabb(body.object.get());
}

void PhysicsWorldImpl::SyncRigidbody(RigidbodyBody& body) {
    if (body.settingsDirty) ApplySettings(body);
    if (body.compoundDirty) {
        body.compoundDirty = false;
        if (!body.direct) body.compound->recalculateLocalAabb();
        UpdateMass(body);
        if (body.inWorld) world.updateSingleAabb(body.body.get());
    }
    if (body.teleport) {
        // Moved by code: placed there, with no speed from the jump.
        body.teleport = false;
        const Transform& transform = *body.node->transform;
        btTransform pose = ToBt(transform.Position(), transform.Rotation());
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
        body.syncedVersion = transform.WorldVersion();
        if (body.inWorld) world.updateSingleAabb(body.body.get());
    }
}

void PhysicsWorldImpl::Step(float deltaTime) {
    if (deltaTime != stepLength) {
        stepLength = deltaTime;
        for (auto& body : rigidbodies)
            body->settingsDirty = true; // drag depends on the step
        rigidbodiesDirty = true;
    }
    SyncChanged();
    // A stale trigger of a body that moves now is posed by the move; the others where they stand.
    std::size_t kept = 0;
    for (ColliderBody* trigger : staleTriggers)
        if (trigger->stale && !trigger->owner->hasMovePosition && !trigger->owner->hasMoveRotation)
            staleTriggers[kept++] = trigger;
    staleTriggers.resize(kept);
    PoseStaleTriggers(~0u, true);
    ApplyMoves();
    dispatcher.overlaps.clear();
    world.stepSimulation(deltaTime, 0, deltaTime);
    PullPoses();
    contacts.Gather(dispatcher, dispatcher.overlaps, layers);
}

void PhysicsWorldImpl::ApplyMoves() {
    for (auto& body : rigidbodies) {
        if (!body->hasMovePosition && !body->hasMoveRotation) continue;
        btRigidBody& rb = *body->body;
        btTransform pose = rb.getWorldTransform();
        if (body->hasMovePosition) pose.setOrigin(ToBt(body->movePosition));
        if (body->hasMoveRotation) pose.setRotation(ToBt(glm::normalize(body->moveRotation)));
        rb.setWorldTransform(pose);
        // A kinematic body keeps where it came from, so Bullet gives it the speed of the move.
        if (!body->kinematic) rb.setInterpolationWorldTransform(pose);
        if (body->triggers.empty()) continue;
        // Each trigger keeps its place on the body (LocalPoseOf), the body's own place inverted once.
        const Transform& frame = *body->node->transform;
        const btTransform toBody = ToBt(frame.Position(), frame.Rotation()).inverse();
        for (ColliderBody* trigger : body->triggers) {
            trigger->object->setWorldTransform(pose * (toBody * WorldPoseOf(*trigger)));
            trigger->stale = false;
        }
    }
}

void PhysicsWorldImpl::PullPoses() {
    for (auto& body : rigidbodies) {
        bool moved = body->hasMovePosition || body->hasMoveRotation;
        body->hasMovePosition = body->hasMoveRotation = false;
        if (!body->inWorld || (body->kinematic && !moved)) continue;
        const btTransform& pose = body->body->getWorldTransform();
        Transform& transform = *body->node->transform;
        if (!moved && SamePose(pose, ToBt(transform.Position(), transform.Rotation()))) continue;
        const std::uint64_t before = transform.WorldVersion();
        transform.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
        const std::uint64_t after = transform.WorldVersion();
        body->syncedVersion = after;
        // Its colliders moved with it and nothing else: its solids stand where they stood on it, and
        // its triggers follow in Bullet when next needed (see staleTriggers), not at the next sync. One
        // that has moved on its own since it was last synced still goes through the sync.
        const std::uint64_t pulled = after - before;
        for (ColliderBody* solid : body->solids) {
            const std::uint64_t version = solid->transform->WorldVersion();
            if (solid->syncedVersion + pulled == version) solid->syncedVersion = version;
        }
        for (ColliderBody* trigger : body->triggers) {
            const std::uint64_t version = trigger->transform->WorldVersion();
            if (trigger->syncedVersion + pulled != version) continue;
            trigger->syncedVersion = version;
            if (!trigger->stale) staleTriggers.push_back(trigger);
            trigger->stale = true;
        }
    }
}

} // namespace engine::detail
