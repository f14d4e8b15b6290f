/*
 * Turns a step's trigger overlaps and Bullet manifolds into call-backs on the objects of touching
 * colliders. Gather builds current_ as a sorted list without duplicates, walks it beside previous_
 * to append to exits_ and enters_, then swaps the two lists; Deliver later empties the queues and
 * runs them. Solid pairs report only their start, trigger pairs also their end. Pairs hold raw
 * Collider pointers between steps, so Forget or Purge must come before a collider is freed.
 */
#include "engine/physics/internal/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Bodies.h"
#include "engine/physics/internal/TriggerOverlaps.h"

#include <algorithm>

namespace engine::detail {
namespace {

// Calls hook on every live component of an active object; handlers may add components.
template <class Hook> void Broadcast(GameObject& object, Hook hook) {
    if (!object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    // Goes by index and asks for the size each turn, because a handler that adds a component may
    // move the vector's storage.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->IsDestroyed()) hook(*component);
    }
}

// Goes to the collider's own object even when it moves with a rigid body, unlike SendCollision.
void SendTrigger(Collider& to, Collider& other, bool enter) {
    Broadcast(to.gameObject(), [&](Component& c) {
        if (enter)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
    });
}

// A collision goes to the object of the rigid body the collider moves with, else to the collider's own.
void SendCollision(Collider& self, Collider& other, const Vec3& point, const Vec3& normal, int contacts) {
    Rigidbody* selfBody = self.AttachedRigidbody();
    Rigidbody* otherBody = other.AttachedRigidbody();
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = otherBody;
    collision.gameObject = &other.gameObject();
    collision.transform = otherBody ? &otherBody->transform() : &other.transform();
    collision.point = point;
    collision.normal = normal;
    collision.contactCount = contacts;
    Broadcast(selfBody ? selfBody->gameObject() : self.gameObject(),
              [&](Component& c) { c.OnCollisionEnter(collision); });
}

} // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    exits_.reserve(kReservedPairs);
    enters_.reserve(kReservedPairs);
    running_.reserve(kReservedPairs);
}

void ContactTracker::Add(Pair pair, ColliderBody* a, ColliderBody* b) {
    // Two colliders must get the same key whichever way round they arrive. With serials 9 and 4
    // the bodies swap, and the normal flips so that it still points from b toward a.
    if (a->serial > b->serial) {
        std::swap(a, b);
        pair.normalOnB = -pair.normalOnB;
    }
    pair.keyA = a->serial;
    pair.keyB = b->serial;
    pair.a = a->collider;
    pair.b = b->collider;
    current_.push_back(pair);
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, const std::vector<TriggerOverlap>& overlaps,
                            const LayerCollisionMatrix& layers) {
    current_.clear();
    for (const TriggerOverlap& overlap : overlaps) {
        // Asked at every Gather, so a trigger pair whose layers stop colliding drops out of
        // current_ and gets its exit.
        if (!layers.Collides(overlap.trigger->Layer(), overlap.other->Layer())) continue;
        Pair pair;
        pair.trigger = true;
        pair.contacts = 1;
        Add(pair, overlap.trigger, overlap.other);
    }
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        // Distance is negative in overlap, so the least is the deepest: of 0.01, -0.03 and -0.01
        // the second point gives the pair its place and normal, and its indices pick the children
        // of compounds.
        int deepest = 0;
        for (int j = 1; j < count; ++j)
            if (manifold->getContactPoint(j).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = j;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        ColliderBody* a = ColliderOf(manifold->getBody0(), point.m_index0);
        ColliderBody* b = ColliderOf(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        Pair pair;
        pair.trigger = a->trigger || b->trigger;
        // Solid pairs touch within Bullet's contact margin; a trigger needs real overlap.
        if (pair.trigger && point.getDistance() > 0.0f) continue;
        if (!layers.Collides(a->Layer(), b->Layer())) continue;
        pair.contacts = count;
        pair.point = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        pair.normalOnB = ToVec3(point.m_normalWorldOnB);
        Add(pair, a, b);
    }
    std::sort(current_.begin(), current_.end(), Less);
    // Two manifolds can join the same two colliders; they count as one pair.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        // In sorted order, not less than the one before means the same keys. Contacts of 2 and 3
        // add up to 5; point and normal stay those of the pair kept.
        if (kept > 0 && !Less(current_[kept - 1], current_[i])) {
            current_[kept - 1].contacts += current_[i].contacts;
            continue;
        }
        current_[kept++] = current_[i];
    }
    current_.resize(kept);

    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // With (1,2) and (1,5) before and (1,2) and (3,4) now, the first pair matches and queues
        // nothing, (1,5) queues an exit if it is a trigger, and (3,4) queues an enter.
        if (j == current_.size() || (i < previous_.size() && Less(previous_[i], current_[j]))) {
            if (previous_[i].trigger) exits_.push_back(Change{Change::TriggerExit, previous_[i]});
            ++i;
        } else if (i == previous_.size() || Less(current_[j], previous_[i])) {
            const Pair& pair = current_[j];
            enters_.push_back(Change{pair.trigger ? Change::TriggerEnter : Change::CollisionEnter, pair});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(previous_, current_);
}

void ContactTracker::Run(const Change& change) {
    const Pair& p = change.pair;
    switch (change.kind) {
    case Change::TriggerExit:
        SendTrigger(*p.a, *p.b, false);
        SendTrigger(*p.b, *p.a, false);
        break;
    case Change::TriggerEnter:
        SendTrigger(*p.a, *p.b, true);
        SendTrigger(*p.b, *p.a, true);
        break;
    case Change::CollisionEnter:
        SendCollision(*p.a, *p.b, p.point, p.normalOnB, p.contacts);
        // The normal is turned round so that each side gets one pointing toward itself.
        SendCollision(*p.b, *p.a, p.point, -p.normalOnB, p.contacts);
        break;
    }
}

void ContactTracker::Deliver() {
    if (exits_.empty() && enters_.empty()) return;
    // Handlers run from a separate list, so a Forget or Purge they cause erases from the emptied
    // queues and not from the list being walked.
    running_.clear();
    running_.insert(running_.end(), exits_.begin(), exits_.end());
    running_.insert(running_.end(), enters_.begin(), enters_.end());
    exits_.clear();
    enters_.clear();
    for (const Change& change : running_)
        Run(change);
    running_.clear();
}

void ContactTracker::Forget(Collider& collider) {
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    std::vector<Change> ending;
    for (const Pair& pair : previous_)
        if (involves(pair) && pair.trigger) ending.push_back(Change{Change::TriggerExit, pair});
    // The pairs go before the handlers run, so a second Forget from inside one finds nothing and
    // sends no exit twice.
    Purge(collider);
    for (const Change& change : ending)
        Run(change);
}

void ContactTracker::Purge(const Collider& collider) {
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    // Erasing keeps the rest in order, which the next Gather needs.
    std::erase_if(previous_, involves);
    auto changeInvolves = [&](const Change& c) { return involves(c.pair); };
    std::erase_if(exits_, changeInvolves);
    std::erase_if(enters_, changeInvolves);
}

// Sends no exits; pairs still touching at the next Gather count as new and enter again.
void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    exits_.clear();
    enters_.clear();
}

} // namespace engine::detail
