// Components joining and leaving the Bullet world, and where each collider goes:
// a child of its rigid body's compound, or a body of its own.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletHeap.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::detail {

namespace {

// Bullet's pair cache doubles its arrays (and rehashes) each time the overlapping pairs reach a new
// high, a thousand and more in a match, each time from the heap: adding a match's worth of pairs
// between stand-in proxies and removing them again leaves the room in place. Pairs keep their order of
// arrival whatever the room, so nothing else changes.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(std::sqrt(2.0 * pairs)) + 2);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> added;
    added.reserve(static_cast<std::size_t>(pairs));
    for (std::size_t i = 0; i < proxies.size() && added.size() < added.capacity(); ++i)
        for (std::size_t j = i + 1; j < proxies.size() && added.size() < added.capacity(); ++j) {
            cache.addOverlappingPair(&proxies[i], &proxies[j]);
            added.emplace_back(&proxies[i], &proxies[j]);
        }
    // Last first: each removal takes the array's last pair.
    for (auto pair = added.rbegin(); pair != added.rend(); ++pair)
        cache.removeOverlappingPair(pair->first, pair->second, &dispatcher);
}

} // namespace

void TransformNode::OnTransformChanged(Transform&) {
    impl->Queue(*this);
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner_)
    : owner(owner_), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
      filter(layers) {
    // Bullet's heap went in before main; asking keeps it in every program with a physics world.
    (void)BulletHeapInstalled();
    InstallChildPairTest();
    // Before the filter goes in: it reads the stand-ins' objects, which they have none of.
    ReservePairs(*broadphase.getOverlappingPairCache(), dispatcher, kReservedPairs);
    staleTriggers.reserve(kFirstNodes); // a trigger stands in it once at most
    rayStack.reserve(kFirstNodes);      // a tree's height and one, at most its leaves
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Only bodies that move need their boxes refreshed each step; static ones are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
    // A body placed into a wall by MovePosition is pushed most of the way out in one step, so
    // driving into a thin wall every step settles at a shallow depth instead of sinking through.
    world.getSolverInfo().m_erp2 = 0.8f;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Bullet's world reads every object it still holds when it goes, so take them all out first.
    for (auto& body : colliders) {
        if (body->inWorld) world.removeCollisionObject(body->object.get());
        body->inWorld = false;
        body->collider->physics_ = nullptr;
        body->collider->body_ = nullptr;
    }
    for (auto& body : rigidbodies) {
        if (body->inWorld) world.removeRigidBody(body->body.get());
        body->inWorld = false;
        body->rigidbody->physics_ = nullptr;
        body->rigidbody->body_ = nullptr;
    }
    for (auto& node : nodes)
        if (node->transform && node->transform->Watcher() == node.get()) node->transform->SetWatcher(nullptr);
    contacts.Clear();
}

// ---- nodes -----------------------------------------------------------------

void PhysicsWorldImpl::Queue(TransformNode& node) {
    if (node.queued) return;
    node.queued = true;
    dirty.push_back(&node);
}

TransformNode& PhysicsWorldImpl::NodeFor(Transform& transform) {
    if (TransformWatcher* watcher = transform.Watcher()) {
        auto* node = dynamic_cast<TransformNode*>(watcher);
        if (node && node->impl == this) return *node;
    }
    if (freeNodes.empty()) {
        // Made in batches, each as large as all before, with room on the free list for every node: a
        // frame that needs a node more than any before seldom makes one, and giving one back never
        // takes a heap block.
        const std::size_t batch = nodes.empty() ? kFirstNodes : nodes.size();
        nodes.reserve(nodes.size() + batch);
        freeNodes.reserve(nodes.size() + batch);
        for (std::size_t i = 0; i < batch; ++i) {
            nodes.push_back(std::make_unique<TransformNode>());
            nodes.back()->impl = this;
            freeNodes.push_back(nodes.back().get());
        }
    }
    TransformNode* node = freeNodes.back();
    freeNodes.pop_back();
    node->transform = &transform;
    if (transform.Watcher())
        Log::Error(
            "Physics: the transform of '{}' is already watched by another physics world; moves by code "
            "will not reach this one",
            transform.gameObject().Name());
    else
        transform.SetWatcher(node);
    return *node;
}

void PhysicsWorldImpl::ReleaseNodeIfUnused(TransformNode& node) {
    if (node.colliders || node.rigidbody) return;
    if (node.transform->Watcher() == &node) node.transform->SetWatcher(nullptr);
    if (node.queued) std::erase(dirty, &node);
    node.queued = false;
    node.transform = nullptr;
    freeNodes.push_back(&node);
}

// ---- colliders -------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& collider) {
    ColliderBody* body = collider.body_;
    if (!body) {
        auto made = std::make_unique<ColliderBody>();
        body = made.get();
        body->collider = &collider;
        body->transform = &collider.transform();
        body->gameObject = &collider.gameObject();
        body->serial = collider.Serial();
        body->controller = collider.IsController();
        body->index = colliders.size();
        collider.physics_ = &owner;
        collider.body_ = body;
        colliders.push_back(std::move(made));
    }
    if (body->active) return;
    body->active = true;
    TransformNode& node = NodeFor(collider.transform());
    body->node = &node;
    body->nextOnNode = nullptr;
    ColliderBody** tail = &node.colliders;
    while (*tail)
        tail = &(*tail)->nextOnNode;
    *tail = body;
    // Where it goes and where it stands are found again at the next sync.
    body->attachDirty = true;
    body->syncedVersion = 0;
    Queue(node);
}

void PhysicsWorldImpl::DisableCollider(Collider& collider) {
    ColliderBody* body = collider.body_;
    if (!body || !body->active) return;
    body->active = false;
    Unplace(*body);
    TransformNode& node = *body->node;
    for (ColliderBody** link = &node.colliders; *link; link = &(*link)->nextOnNode)
        if (*link == body) {
            *link = body->nextOnNode;
            break;
        }
    body->node = nullptr;
    body->nextOnNode = nullptr;
    ReleaseNodeIfUnused(node);
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
    ColliderBody* body = collider.body_;
    if (!body) return;
    DisableCollider(collider);
    collider.physics_ = nullptr;
    collider.body_ = nullptr;
    std::size_t index = body->index;
    if (index + 1 != colliders.size()) {
        std::swap(colliders[index], colliders.back());
        colliders[index]->index = index;
    }
    colliders.pop_back();
}

void PhysicsWorldImpl::ColliderChanged(Collider& collider, bool placement) {
    ColliderBody* body = collider.body_;
    if (!body) return;
    if (placement)
        body->attachDirty = true;
    else
        body->shapeDirty = true;
    if (body->active) Queue(*body->node);
}

bool PhysicsWorldImpl::RigidbodyAtOrAbove(const Transform& transform) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (!t->Watcher()) continue; // each rigid body of this world watches its own transform
        for (const auto& body : rigidbodies)
            if (body->node->transform == t) return true;
    }
    return false;
}

RigidbodyBody* PhysicsWorldImpl::OwnerFor(const ColliderBody& body) const {
    if (body.controller) return nullptr;
    // Most colliders have no rigid body of this world above them (every trail segment, each time it
    // is switched on): that is known without the component search, a dynamic_cast per component.
    if (!RigidbodyAtOrAbove(*body.transform)) return nullptr;
    Rigidbody* rigidbody = body.collider->GetComponentInParent<Rigidbody>();
    if (!rigidbody || rigidbody->physics_ != &owner) return nullptr;
    return rigidbody->body_;
}

bool PhysicsWorldImpl::Place(ColliderBody& body) {
    body.attachDirty = false;
    RigidbodyBody* owner_ = OwnerFor(body);
    bool trigger = body.collider->IsTrigger() && !body.controller;
    bool solid = owner_ && !trigger;
    if (body.placed && owner_ == body.owner && trigger == body.trigger && solid == body.solidChild)
        return false;
    Unplace(body);
    body.placed = true;
    body.owner = owner_;
    body.trigger = trigger;
    body.solidChild = solid;
    if (solid) {
        owner_->solids.push_back(&body);
        RebuildCompound(*owner_);
        return true;
    }
    if (!body.object) {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setUserPointer(&body);
        body.object->setUserIndex(kColliderTag);
    }
    body.object->setCollisionShape(body.shape.get());
    Motion motion = body.GetMotion();
    int flags = motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.object->setCollisionFlags(flags);
    // Static bodies sleep, so Bullet's per-step passes skip them; moving ones never sleep.
    body.object->forceActivationState(motion == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    if (owner_) owner_->triggers.push_back(&body);
    Pose(body);
    UpdateMembership(body);
    return true;
}

void PhysicsWorldImpl::Unplace(ColliderBody& body) {
    body.placed = false;
    ForgetStale(body);
    if (body.solidChild && body.owner) {
        std::erase(body.owner->solids, &body);
        body.childIndex = -1;
        body.solidChild = false;
        RebuildCompound(*body.owner);
    } else {
        if (body.owner) std::erase(body.owner->triggers, &body);
        if (body.inWorld) world.removeCollisionObject(body.object.get());
        body.inWorld = false;
    }
    body.owner = nullptr;
}

void PhysicsWorldImpl::UpdateMembership(ColliderBody& body) {
    if (body.solidChild || !body.object) return;
    bool wanted = !body.empty && body.shape;
    if (wanted && !body.inWorld) {
        world.addCollisionObject(body.object.get());
        body.inWorld = true;
    } else if (!wanted && body.inWorld) {
        world.removeCollisionObject(body.object.get());
        body.inWorld = false;
    }
}

void PhysicsWorldImpl::ResetPairs(btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
}

void PhysicsWorldImpl::MarkSubtreeForPlacement(GameObject& root) {
    scratch.clear();
    root.GetComponentsInChildren<Collider>(scratch);
    for (Collider* collider : scratch)
        if (collider->physics_ == &owner) ColliderChanged(*collider, true);
    scratch.clear();
}

void PhysicsWorldImpl::SetLayers(const LayerCollisionMatrix& matrix) {
    layers = matrix;
    // Bullet decides pairs when boxes first overlap; going through the world again re-decides them all.
    for (auto& body : colliders)
        if (body->inWorld) {
            world.removeCollisionObject(body->object.get());
            world.addCollisionObject(body->object.get());
        }
    for (auto& body : rigidbodies)
        if (body->inWorld) {
            world.removeRigidBody(body->body.get());
            world.addRigidBody(body->body.get());
            body->body->forceActivationState(DISABLE_DEACTIVATION);
        }
}

// ---- rigid bodies ----------------------------------------------------------

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rigidbody) {
    auto body = std::make_unique<RigidbodyBody>();
    body->rigidbody = &rigidbody;
    body->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body->compound.get());
    body->body = std::make_unique<btRigidBody>(info);
    body->body->setUserPointer(body.get());
    body->body->setUserIndex(kRigidbodyTag);
    Transform& transform = rigidbody.transform();
    btTransform pose = ToBt(transform.Position(), transform.Rotation());
    body->body->setWorldTransform(pose);
    body->body->setInterpolationWorldTransform(pose);
    body->syncedVersion = transform.WorldVersion();
    body->teleport = false;
    TransformNode& node = NodeFor(transform);
    node.rigidbody = body.get();
    body->node = &node;
    rigidbody.physics_ = &owner;
    rigidbody.body_ = body.get();
    RigidbodyBody& ref = *body;
    rigidbodies.push_back(std::move(body));
    ApplySettings(ref);
    if (!ref.kinematic) {
        ref.body->setLinearVelocity(ToBt(rigidbody.velocity_) * ref.body->getLinearFactor());
        ref.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_) * ref.body->getAngularFactor());
    }
    MarkSubtreeForPlacement(rigidbody.gameObject());
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rigidbody) {
    RigidbodyBody* body = rigidbody.body_;
    if (!body) return;
    rigidbody.velocity_ = ToVec3(body->body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToVec3(body->body->getAngularVelocity());
    // Its colliders stay behind: they find their next rigid body, or stand alone, at the next sync.
    std::vector<ColliderBody*>& attached = scratchBodies;
    attached.assign(body->solids.begin(), body->solids.end());
    attached.insert(attached.end(), body->triggers.begin(), body->triggers.end());
    for (ColliderBody* collider : attached) {
        Unplace(*collider);
        collider->attachDirty = true;
        Queue(*collider->node);
    }
    if (body->inWorld) world.removeRigidBody(body->body.get());
    TransformNode& node = *body->node;
    node.rigidbody = nullptr;
    rigidbody.physics_ = nullptr;
    rigidbody.body_ = nullptr;
    auto it =
        std::find_if(rigidbodies.begin(), rigidbodies.end(), [&](const auto& b) { return b.get() == body; });
    rigidbodies.erase(it);
    ReleaseNodeIfUnused(node);
}

void PhysicsWorldImpl::RigidbodyChanged(Rigidbody& rigidbody) {
    if (!rigidbody.body_) return;
    rigidbody.body_->settingsDirty = true;
    rigidbodiesDirty = true;
}

void PhysicsWorldImpl::RebuildCompound(RigidbodyBody& body) {
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    std::uint32_t oldLayers = body.childLayers;
    body.childLayers = 0;
    body.childCollideMask = 0;
    const Transform& frame = *body.node->transform;
    ColliderBody* lone = nullptr;
    for (ColliderBody* child : body.solids) {
        child->childIndex = -1;
        if (child->empty || !child->shape) continue;
        EnsurePoints(*child); // a compound's children are read without asking
        child->childIndex = compound.getNumChildShapes();
        compound.addChildShape(LocalPoseOf(*child, frame), child->shape.get());
        lone = child;
        int layer = child->Layer();
        body.childLayers |= 1u << layer;
        body.childCollideMask |= layers.MaskOf(layer);
    }
    if (compound.getNumChildShapes() != 1 || !IsIdentity(compound.getChildTransform(0))) lone = nullptr;
    body.direct = lone;
    btCollisionShape* shape = lone ? lone->shape.get() : static_cast<btCollisionShape*>(&compound);
    body.body->setCollisionShape(shape);
    body.compoundDirty = true;
    rigidbodiesDirty = true;
    if (!body.inWorld) return;
    if (body.childLayers != oldLayers) {
        // The layers it shows the broadphase changed: let Bullet decide its pairs again.
        world.removeRigidBody(body.body.get());
        world.addRigidBody(body.body.get());
        body.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        ResetPairs(*body.body);
    }
}

void PhysicsWorldImpl::ApplySettings(RigidbodyBody& body) {
    body.settingsDirty = false;
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& rb = *body.body;
    bool kinematicChanged = body.kinematic != rigidbody.isKinematic_;
    if (body.inWorld && kinematicChanged) {
        world.removeRigidBody(&rb);
        body.inWorld = false;
    }
    body.kinematic = rigidbody.isKinematic_;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);

    // Drag d takes a share of d * dt of the speed each step; Bullet keeps (1 - damping)^dt.
    float dt = stepLength > 0.0f ? stepLength : 0.02f;
    auto damping = [dt](float drag) {
        if (drag <= 0.0f) return 0.0f;
        return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    };
    rb.setDamping(damping(rigidbody.drag_), damping(rigidbody.angularDrag_));

    if (!body.kinematic && rigidbody.useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }

    int c = rigidbody.constraints_;
    btVector3 linear((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                     (c & kFreezePositionZ) ? 0 : 1);
    btVector3 angular((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                      (c & kFreezeRotationZ) ? 0 : 1);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // A body that may not turn has no gyroscopic torque: its angular velocity stays zero, and so does
    // the implicit step Bullet would solve for it every step.
    if (angular.isZero())
        rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    if (body.kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    UpdateMass(body);

    if (!body.inWorld) {
        world.addRigidBody(&rb);
        body.inWorld = true;
        rb.forceActivationState(DISABLE_DEACTIVATION);
        if (kinematicChanged)
            for (ColliderBody* trigger : body.triggers) {
                // Their place in the pair rule follows the body: let Bullet decide their pairs again.
                if (!trigger->inWorld) continue;
                world.removeCollisionObject(trigger->object.get());
                world.addCollisionObject(trigger->object.get());
            }
    }
}

void PhysicsWorldImpl::UpdateMass(RigidbodyBody& body) {
    btRigidBody& rb = *body.body;
    if (body.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        float mass = std::max(body.rigidbody->mass_, 1e-7f);
        btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
        if (body.direct)
            body.direct->shape->calculateLocalInertia(mass, inertia);
        else if (body.compound->getNumChildShapes() > 0)
            body.compound->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
    }
    // A mass of 0 marks a Bullet body static; ours stays kinematic.
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    rb.updateInertiaTensor();
}

} // namespace engine::detail
