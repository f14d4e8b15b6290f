// The broadphase's own search for a moved box's pairs must leave Bullet's pair cache exactly as
// Bullet's search does, pair for pair and in the same order: the order the pairs are handed to the
// narrow phase decides the solver's order, and with it the last bits of every contact.
#include "engine/physics/internal/Broadphase.h"

#include "engine/physics/internal/PairFilter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace physicstest {
namespace {

using engine::detail::ColliderBody;
using engine::detail::Motion;

// One collider as both broadphases see it: a collision object pointing at its body.
struct Thing {
    engine::detail::RigidbodyBody rigidbody; // what a moving one belongs to
    ColliderBody body;
    btCollisionObject object;
    btBroadphaseProxy* bullet = nullptr;
    btBroadphaseProxy* ours = nullptr;
    btVector3 lo, hi;
};

Motion MotionOf(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return static_cast<const ColliderBody*>(object->getUserPointer())->GetMotion();
}

// The pair rule's motion part, and a share of the other pairs turned away as layers would.
class Filter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        ++asked;
        if (!engine::detail::MayPair(MotionOf(*a), false, MotionOf(*b), false)) return false;
        return (a->m_uniqueId + b->m_uniqueId) % 5 != 0;
    }
    mutable int asked = 0;
};

std::vector<std::pair<int, int>> Pairs(btDbvtBroadphase& broadphase) {
    std::vector<std::pair<int, int>> pairs;
    btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i)
        pairs.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
    return pairs;
}

// Standing colliders rising, sinking, coming and going among a few moving ones that drift and jump,
// with a step's pair update now and then: after every change both caches hold the same pairs in the
// same order, and both broadphases count the same new pairs for their next clean-up.
TEST(Broadphase, FindsBulletsPairsInBulletsOrder) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase bullet;
    engine::detail::Broadphase ours;
    Filter bulletFilter, ourFilter;
    bullet.getOverlappingPairCache()->setOverlapFilterCallback(&bulletFilter);
    ours.getOverlappingPairCache()->setOverlapFilterCallback(&ourFilter);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(0.0f, 20.0f), size(0.1f, 1.5f), nudge(-0.3f, 0.3f);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<std::unique_ptr<Thing>> things;
    auto add = [&](bool moving) {
        auto thing = std::make_unique<Thing>();
        // A part of a dynamic body moves; a collider of no rigid body stands still.
        if (moving) thing->body.owner = &thing->rigidbody;
        thing->object.setUserIndex(engine::detail::kColliderTag);
        thing->object.setUserPointer(&thing->body);
        const btVector3 centre(place(random), moving ? 0.5f : 0.0f, place(random));
        const btVector3 half(size(random), size(random), size(random));
        thing->lo = centre - half;
        thing->hi = centre + half;
        thing->bullet = bullet.createProxy(thing->lo, thing->hi, 0, &thing->object, 1, -1, &dispatcher);
        thing->ours = ours.createProxy(thing->lo, thing->hi, 0, &thing->object, 1, -1, &dispatcher);
        things.push_back(std::move(thing));
    };
    for (int i = 0; i < 40; ++i)
        add(i % 4 == 0);
    // A floor under everything, as a match has.
    things.emplace_back(std::make_unique<Thing>());
    {
        Thing& floor = *things.back();
        floor.object.setUserIndex(engine::detail::kColliderTag);
        floor.object.setUserPointer(&floor.body);
        floor.lo = btVector3(-1, -1, -1);
        floor.hi = btVector3(21, 0, 21);
        floor.bullet = bullet.createProxy(floor.lo, floor.hi, 0, &floor.object, 1, -1, &dispatcher);
        floor.ours = ours.createProxy(floor.lo, floor.hi, 0, &floor.object, 1, -1, &dispatcher);
    }

    int stillPairsTurnedAway = 0, mostPairs = 0;
    for (int change = 0; change < 4000; ++change) {
        const int roll = pick(random);
        const std::size_t index = static_cast<std::size_t>(pick(random)) % things.size();
        Thing& thing = *things[index];
        const bool moving = thing.body.owner != nullptr;
        if (roll < 3) {
            add(roll == 0);
        } else if (roll < 5 && things.size() > 10) {
            bullet.destroyProxy(thing.bullet, &dispatcher);
            ours.destroyProxy(thing.ours, &dispatcher);
            std::swap(things[index], things.back());
            things.pop_back();
        } else if (roll < 20) {
            bullet.calculateOverlappingPairs(&dispatcher);
            ours.calculateOverlappingPairs(&dispatcher);
        } else {
            if (moving && roll < 25) {
                const btVector3 jump(place(random) - thing.lo.x(), 0, place(random) - thing.lo.z());
                thing.lo += jump;
                thing.hi += jump;
            } else if (moving) {
                const btVector3 step(nudge(random), 0, nudge(random));
                thing.lo += step;
                thing.hi += step;
            } else {
                // Rising or sinking, on its footprint.
                thing.hi.setY(std::max(thing.lo.y() + 0.01f, thing.hi.y() + nudge(random)));
            }
            bullet.setAabb(thing.bullet, thing.lo, thing.hi, &dispatcher);
            ours.setAabb(thing.ours, thing.lo, thing.hi, &dispatcher);
        }
        ASSERT_EQ(Pairs(ours), Pairs(bullet)) << "after change " << change;
        ASSERT_EQ(ours.m_newpairs, bullet.m_newpairs) << "after change " << change;
        ASSERT_EQ(ours.m_needcleanup, bullet.m_needcleanup) << "after change " << change;
        stillPairsTurnedAway = bulletFilter.asked - ourFilter.asked;
        mostPairs = std::max(mostPairs, bullet.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    // The search was put to the test: pairs were made and dropped, and standing pairs were never asked.
    EXPECT_GT(mostPairs, 10);
    EXPECT_GT(stillPairsTurnedAway, 1000);
    for (auto& thing : things) {
        bullet.destroyProxy(thing->bullet, &dispatcher);
        ours.destroyProxy(thing->ours, &dispatcher);
    }
}

} // namespace
} // namespace physicstest
