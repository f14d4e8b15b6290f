// Scene queries against the Bullet world: raycasts and the character
// controller's sweeps. Both see the transforms as code left them.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/internal/HullRay.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <cmath>

namespace engine::detail {
namespace {

// Rays longer than this are cut to it; Bullet needs an end point.
constexpr float kLongestRay = 1e5f;

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(int layerMask, bool hitTriggers, bool firstHitEnds, const btVector3& from,
                const btVector3& to)
        : mask_(static_cast<std::uint32_t>(layerMask)), triggers_(hitTriggers), firstHitEnds_(firstHitEnds),
          from_(from), to_(to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A rigid body's parts are judged one by one, on their layers as they are now.
        if (object->getUserIndex() == kRigidbodyTag) return true;
        if (object->getUserIndex() != kColliderTag) return false;
        auto& body = *static_cast<ColliderBody*>(object->getUserPointer());
        if (!Accepts(body)) return false;
        // A hull the ray clearly misses, or (when any hit ends the search) clearly meets, is answered
        // without Bullet's cast.
        switch (JudgeRay(body, object->getWorldTransform(), from_, to_)) {
        case RayVerdict::Misses:
            return false;
        case RayVerdict::Hits: {
            if (!firstHitEnds_) {
                EnsurePoints(body);
                return true;
            }
            // Bullet asks through a const call; the callback itself is the query's own, made mutable.
            auto& self = const_cast<RayCallback&>(*this);
            self.hit = &body;
            self.m_collisionObject = object;
            self.m_closestHitFraction = 0;
            return false;
        }
        case RayVerdict::Unsure:
            break;
        }
        EnsurePoints(body); // Bullet's cast reads them
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderBody* body = ColliderOf(result.m_collisionObject, child);
        if (!body || !Accepts(*body) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = body;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Bullet visits no further collider once the closest fraction is 0.
        if (firstHitEnds_) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }

    ColliderBody* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool Accepts(const ColliderBody& body) const {
        return (mask_ >> body.Layer() & 1u) != 0 && (triggers_ || !body.trigger);
    }
    std::uint32_t mask_;
    bool triggers_;
    bool firstHitEnds_;
    btVector3 from_, to_;
};

// Whether the callback accepts a hit on the ray from..to. Bullet's rayTest walks the broadphase's two
// trees to the end even once a hit has ended the search; this walks them with the same box test and
// the same test of each object, and leaves at the first accepted hit. The resting tree goes first: the
// standing trail segments soon rest there, and they are what a probe mostly meets.
bool AnyAcceptedHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    RayCallback& callback, std::vector<const btDbvtNode*>& stack) {
    // The ray as Bullet's rayTest prepares it, to the bit, so the boxes it passes are the same.
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] =
            direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
    const btScalar lambdaMax = direction.dot(to - from);
    const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
    for (const btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]}) {
        if (!tree->m_root) continue;
        stack.assign(1, tree->m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar enters = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, enters, 0, lambdaMax)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            auto* object =
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (callback.needsCollision(object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                                object->getWorldTransform(), callback);
            if (callback.hit) return true;
        }
    }
    return false;
}

// The nearest solid in the way of a controller's sweep, passing what it moves away from.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const ColliderBody& self, const LayerCollisionMatrix& layers, const btVector3& direction)
        : self_(self), collidesWith_(layers.MaskOf(self.Layer())), direction_(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self_.object.get()) return false;
        if (object->getUserIndex() == kRigidbodyTag) return true;
        if (object->getUserIndex() != kColliderTag) return false;
        auto& body = *static_cast<ColliderBody*>(object->getUserPointer());
        if (!Blocks(body)) return false;
        EnsurePoints(body); // the sweep reads them
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderBody* body = ColliderOf(result.m_hitCollisionObject, child);
        if (!body || !Blocks(*body)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // Touching something it moves along or away from (the floor under a walk) is no obstacle.
        if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal = n;
            hit = body;
        }
        return m_closestHitFraction;
    }

    ColliderBody* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool Blocks(const ColliderBody& body) const {
        return &body != &self_ && !body.trigger &&
               &body.collider->gameObject() != &self_.collider->gameObject() &&
               (collidesWith_ >> body.Layer() & 1u) != 0;
    }
    const ColliderBody& self_;
    std::uint32_t collidesWith_;
    btVector3 direction_;
};

} // namespace

bool PhysicsWorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                               RaycastHit* hit, QueryTriggerInteraction triggers) {
    if (hit) *hit = RaycastHit{};
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    SyncTransformsForRay(layerMask, hitTriggers);
    float distance = std::min(maxDistance, kLongestRay);
    Vec3 unit = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * distance);
    RayCallback callback(layerMask, hitTriggers, hit == nullptr, from, to);
    if (!hit) return AnyAcceptedHit(broadphase, from, to, callback, rayStack);
    world.rayTest(from, to, callback);
    if (!callback.hit) return false;
    float fraction = callback.m_closestHitFraction;
    hit->distance = fraction * distance;
    hit->point = origin + unit * hit->distance;
    hit->normal = ToVec3(callback.normal.fuzzyZero() ? callback.normal : callback.normal.normalized());
    hit->collider = callback.hit->collider;
    return true;
}

int PhysicsWorldImpl::MoveController(ColliderBody& controller, const Vec3& motion, float skinWidth) {
    SyncTransforms();
    Transform& transform = controller.collider->transform();
    auto* capsule = dynamic_cast<btConvexShape*>(controller.shape.get());
    if (controller.empty || !capsule) {
        transform.SetPosition(transform.Position() + motion);
        return kCollisionNone;
    }
    btTransform start = WorldPoseOf(controller);
    btVector3 position = start.getOrigin();
    btVector3 remaining = ToBt(motion);
    int flags = kCollisionNone;
    skinWidth = std::max(skinWidth, 0.0f);
    // Each pass moves up to the first obstacle, then slides what is left along it.
    for (int pass = 0; pass < 4 && remaining.length2() > 1e-12f; ++pass) {
        btScalar length = remaining.length();
        btVector3 direction = remaining / length;
        btTransform from(start.getBasis(), position), to(start.getBasis(), position + remaining);
        SweepCallback callback(controller, layers, direction);
        world.convexSweepTest(capsule, from, to, callback, 0.0f);
        if (!callback.hit) {
            position += remaining;
            break;
        }
        btVector3 normal = callback.normal.fuzzyZero() ? -direction : callback.normal.normalized();
        float along = -normal.dot(direction); // > 0: how squarely it meets the obstacle
        btScalar travel = std::max(btScalar(0), callback.m_closestHitFraction * length - skinWidth / along);
        position += direction * travel;
        if (normal.y() > 0.7f)
            flags |= kCollisionBelow;
        else if (normal.y() < -0.7f)
            flags |= kCollisionAbove;
        else
            flags |= kCollisionSides;
        remaining = direction * (length - travel);
        remaining -= normal * remaining.dot(normal);
    }
    transform.SetPosition(transform.Position() + ToVec3(position - start.getOrigin()));
    return flags;
}

Bounds PhysicsWorldImpl::WorldBounds(const ColliderBody& body) {
    SyncTransforms();
    if (body.empty || !body.shape) return Bounds{};
    btTransform pose = WorldPoseOf(body);
    if (body.solidChild && body.owner->direct == &body)
        pose = body.owner->body->getWorldTransform();
    else if (body.solidChild && body.childIndex >= 0)
        pose =
            body.owner->body->getWorldTransform() * body.owner->compound->getChildTransform(body.childIndex);
    btVector3 lo, hi;
    body.shape->getAabb(pose, lo, hi);
    return Bounds{ToVec3((lo + hi) * 0.5f), ToVec3((hi - lo) * 0.5f)};
}

} // namespace engine::detail
