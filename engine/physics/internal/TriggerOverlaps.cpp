#include "engine/physics/internal/TriggerOverlaps.h"

#include "engine/physics/internal/HullShape.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::detail {
namespace {

ColliderBody* ColliderOfObject(const btCollisionObject* object) {
    if (object->getUserIndex() != kColliderTag) return nullptr;
    return static_cast<ColliderBody*>(object->getUserPointer());
}

// The closest distance Bullet's GJK finds, margins taken off, when it is within reach.
class Closest final : public btDiscreteCollisionDetectorInterface::Result {
public:
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (!found || depth < distance) distance = depth;
        found = true;
    }
    bool found = false;
    btScalar distance = 0;
};

bool SphereOverlapsHull(const btSphereShape& sphere, const btTransform& spherePose, const HullShape& hull,
                        const btTransform& hullPose) {
    const btVector3 centre = hullPose.invXform(spherePose.getOrigin());
    const btScalar reach = sphere.getRadius() + hull.getMargin();
    // Out of reach of the points' box, margin and all: no point of the hull is nearer.
    btVector3 lo, hi;
    hull.LocalBox(lo, hi);
    btVector3 outside(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (centre[axis] < lo[axis]) outside[axis] = lo[axis] - centre[axis];
        if (centre[axis] > hi[axis]) outside[axis] = centre[axis] - hi[axis];
    }
    if (outside.length2() > reach * reach) return false;
    // A corner within reach: overlapping.
    const btVector3* points = hull.getUnscaledPoints();
    const btVector3& scaling = hull.getLocalScaling();
    for (int i = 0; i < hull.getNumPoints(); ++i)
        if ((points[i] * scaling - centre).length2() <= reach * reach) return true;
    // Between the two (a sphere at a face or an edge, or around the whole hull): Bullet's own distance.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(&sphere, &hull, &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = spherePose;
    input.m_transformB = hullPose;
    input.m_maximumDistanceSquared = (reach + 0.1f) * (reach + 0.1f);
    Closest closest;
    gjk.getClosestPoints(input, closest, nullptr);
    return closest.found && closest.distance <= 0;
}

// Stands in the pair for the algorithm Bullet would make, and holds the manifold that one would hold,
// empty: made and let go at the same moments, it keeps every other manifold where it would stand in the
// dispatcher's list, and so the order the solver takes the contacts in.
class OverlapAlgorithm final : public btCollisionAlgorithm {
public:
    OverlapAlgorithm(btDispatcher& dispatcher, const btCollisionObject* object0,
                     const btCollisionObject* object1) {
        m_dispatcher = &dispatcher;
        manifold_ = dispatcher.getNewManifold(object0, object1);
    }
    ~OverlapAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                          const btDispatcherInfo&, btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    btPersistentManifold* manifold_ = nullptr;
};

} // namespace

bool AnsweredHere(const btCollisionShape& other) {
    const int type = other.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE ||
           type == CONVEX_POINT_CLOUD_SHAPE_PROXYTYPE;
}

bool SphereOverlaps(const btSphereShape& sphere, const btTransform& spherePose, const btCollisionShape& other,
                    const btTransform& otherPose) {
    const btScalar radius = sphere.getRadius();
    switch (other.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar reach = radius + static_cast<const btSphereShape&>(other).getRadius();
        return (spherePose.getOrigin() - otherPose.getOrigin()).length2() <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
        // The box Bullet collides is its inner box grown by the margin: the centre's distance to the inner
        // box, against the radius and the margin.
        const auto& box = static_cast<const btBoxShape&>(other);
        const btVector3 half = box.getHalfExtentsWithoutMargin();
        const btVector3 centre = otherPose.invXform(spherePose.getOrigin());
        btVector3 nearest = centre;
        for (int axis = 0; axis < 3; ++axis)
            nearest[axis] = btMax(-half[axis], btMin(half[axis], centre[axis]));
        const btScalar reach = radius + box.getMargin();
        return (centre - nearest).length2() <= reach * reach;
    }
    case CONVEX_POINT_CLOUD_SHAPE_PROXYTYPE:
        // Every point cloud a collider makes is a HullShape.
        return SphereOverlapsHull(sphere, spherePose, static_cast<const HullShape&>(other), otherPose);
    default:
        return false;
    }
}

Dispatcher::Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&Dispatcher::NearCallback);
    overlaps.reserve(kReserved);
}

void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base,
                              const btDispatcherInfo& info) {
    auto& dispatcher = static_cast<Dispatcher&>(base);
    auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ColliderBody* a = ColliderOfObject(object0);
    ColliderBody* b = ColliderOfObject(object1);
    // Either path may read a hull's points.
    if (a) EnsurePoints(*a);
    if (b) EnsurePoints(*b);
    // A sphere trigger and a solid of no rigid body, each its own collision object.
    if (!a || !b || a->trigger == b->trigger) {
        btCollisionDispatcher::defaultNearCallback(pair, base, info);
        return;
    }
    const btCollisionObject* triggerObject = a->trigger ? object0 : object1;
    const btCollisionObject* otherObject = a->trigger ? object1 : object0;
    ColliderBody* trigger = a->trigger ? a : b;
    ColliderBody* other = a->trigger ? b : a;
    const btCollisionShape& triggerShape = *triggerObject->getCollisionShape();
    const btCollisionShape& otherShape = *otherObject->getCollisionShape();
    if (other->owner || triggerShape.getShapeType() != SPHERE_SHAPE_PROXYTYPE || !AnsweredHere(otherShape)) {
        btCollisionDispatcher::defaultNearCallback(pair, base, info);
        return;
    }
    // As Bullet's own call: nothing while neither side is awake; the algorithm made at the first pass.
    // A pair answered here stays so until Bullet drops its algorithm (a new shape, a new placement).
    if (!base.needsCollision(object0, object1)) return;
    if (!pair.m_algorithm)
        pair.m_algorithm = new (base.allocateCollisionAlgorithm(sizeof(OverlapAlgorithm)))
            OverlapAlgorithm(base, object0, object1);
    if (SphereOverlaps(static_cast<const btSphereShape&>(triggerShape), triggerObject->getWorldTransform(),
                       otherShape, otherObject->getWorldTransform()))
        dispatcher.overlaps.push_back(TriggerOverlap{trigger, other});
}

} // namespace engine::detail
