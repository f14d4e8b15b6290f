#pragma once
// A sphere trigger against a collider with no rigid body (a floor, a trail segment) needs only to
// know whether the two overlap: the dispatcher answers those pairs itself, with no collision
// algorithm and no contact manifold, and keeps the overlapping ones for the contact tracker. Every
// other pair goes through Bullet as before.
#include "engine/physics/internal/Bodies.h"

#include <vector>

namespace engine::detail {

struct TriggerOverlap {
    ColliderBody* trigger = nullptr;
    ColliderBody* other = nullptr;
};

class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration);

    // The pairs answered here that overlapped in the last pass over the pairs; the step empties it first.
    std::vector<TriggerOverlap> overlaps;

private:
    static constexpr std::size_t kReserved = 256; // a match's worth, so a busy step takes no heap block
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
};

// Whether a sphere's overlap with the shape is answered here: a sphere, a box or a collider's hull.
bool AnsweredHere(const btCollisionShape& other);
// Whether the sphere and the shape overlap, their margins counted as Bullet counts them (the closest
// distance at most 0); false for a shape not answered here.
bool SphereOverlaps(const btSphereShape& sphere, const btTransform& spherePose, const btCollisionShape& other,
                    const btTransform& otherPose);

} // namespace engine::detail
