/*
 * Decides which bodies and child shapes Bullet tests against each other, and finds the collider
 * behind a contact. User index tags say what type a user pointer is cast to, so tag and pointer
 * must be set together. The broadphase filter judges whole bodies; where compounds are involved,
 * ChildPairAllowed then tests the layers of single children.
 */
#include "engine/physics/internal/PairFilter.h"

#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::detail {
namespace {

// One side of a candidate pair as the rule sees it.
struct Side {
    const void* owner = nullptr; // the rigid body it belongs to, if any
    std::uint32_t layers = 0;
    std::uint32_t collidesWith = 0;
    Motion motion = Motion::Static;
    bool trigger = false;
};

// Who it moves with and how, read from the body's first cache line.
bool DescribeMotion(const btCollisionObject* object, Side& side) {
    if (object->getUserIndex() == kColliderTag) {
        auto* body = static_cast<const ColliderBody*>(object->getUserPointer());
        side.owner = body->owner;
        side.motion = body->GetMotion();
        side.trigger = body->trigger;
        return true;
    }
    if (object->getUserIndex() == kRigidbodyTag) {
        auto* body = static_cast<const RigidbodyBody*>(object->getUserPointer());
        // A rigid body is its own owner, so it also matches a collider whose owner it is.
        side.owner = body;
        side.motion = body->GetMotion();
        return true;
    }
    return false;
}

// Its layers, read through its object (a layer can change without telling physics).
void DescribeLayers(const btCollisionObject* object, const LayerCollisionMatrix& matrix, Side& side) {
    if (object->getUserIndex() == kColliderTag) {
        int layer = static_cast<const ColliderBody*>(object->getUserPointer())->Layer();
        // Layer 3 becomes 8, ready to be tested against a mask; the layer must lie in 0 to 31.
        side.layers = 1u << layer;
        side.collidesWith = matrix.MaskOf(layer);
        return;
    }
    auto* body = static_cast<const RigidbodyBody*>(object->getUserPointer());
    // Masks over its children together: with children on layers 2 and 5 (36) the filter lets a
    // pair through if either could collide, and ChildPairAllowed sorts out which.
    side.layers = body->childLayers;
    side.collidesWith = body->childCollideMask;
}

bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const ColliderBody* a = ColliderOfShape(shape0);
    const ColliderBody* b = ColliderOfShape(shape1);
    if (!a || !b) return true;
    return a->node->impl->layers.Collides(a->Layer(), b->Layer());
}

} // namespace

// Two static sides never pair, trigger or not. A side that is neither static nor dynamic pairs
// with a static trigger but not with a static solid.
bool MayPair(Motion a, bool triggerA, Motion b, bool triggerB) {
    if (triggerA || triggerB) return a != Motion::Static || b != Motion::Static;
    return a == Motion::Dynamic || b == Motion::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    Side a, b;
    if (!DescribeMotion(object0, a) || !DescribeMotion(object1, b)) return false;
    // Null owners are left out, or two colliders without a rigid body would count as parts of one.
    if (a.owner && a.owner == b.owner) return false;
    // Most candidates are two standing trail segments side by side: turned away before their layers
    // are read.
    if (!MayPair(a.motion, a.trigger, b.motion, b.trigger)) return false;
    DescribeLayers(object0, layers_, a);
    DescribeLayers(object1, layers_, b);
    return (a.layers & b.collidesWith) != 0 && (b.layers & a.collidesWith) != 0;
}

void InstallChildPairTest() {
    // These hooks are Bullet globals and act on every world in the process.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

ColliderBody* ColliderOfShape(const btCollisionShape* shape) {
    if (!shape || shape->getUserIndex() != kColliderTag) return nullptr;
    return static_cast<ColliderBody*>(shape->getUserPointer());
}

ColliderBody* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderBody*>(object->getUserPointer());
    if (object->getUserIndex() != kRigidbodyTag) return nullptr;
    auto* body = static_cast<const RigidbodyBody*>(object->getUserPointer());
    if (body->direct) return body->direct;
    // An index outside the compound gives null, and ContactTracker::Gather skips such a contact.
    if (childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
    return ColliderOfShape(body->compound->getChildShape(childIndex));
}

} // namespace engine::detail
