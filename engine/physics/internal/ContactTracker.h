#pragma once
// Finds the collider pairs that began or ended touching in a step by diffing
// the touching pairs against the step before, and runs their call-backs in a
// fixed order: trigger exits first, then enters, each by the pair's creation
// order (lower serial first, then its partner).
#include "engine/math/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {
class Collider;
}
namespace engine::detail {

struct ColliderBody;
struct TriggerOverlap;

class ContactTracker {
public:
    // Takes room for a match's worth of touching pairs up front, so a step that sees more of them
    // than any step before takes no heap block.
    ContactTracker();

    // Reads Bullet's contact manifolds after a step, and the trigger overlaps found without one, and
    // queues the changes.
    void Gather(btCollisionDispatcher& dispatcher, const std::vector<TriggerOverlap>& overlaps,
                const LayerCollisionMatrix& layers);
    // Runs the queued call-backs.
    void Deliver();
    // The collider is about to be freed: its trigger pairs end now, with their exits.
    void Forget(Collider& collider);
    // Drops every trace of the collider without call-backs (last resort before it is freed).
    void Purge(const Collider& collider);
    void Clear();

    std::size_t TouchingCount() const { return previous_.size(); }

private:
    struct Pair {
        std::uint64_t keyA = 0, keyB = 0; // serials, keyA < keyB
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        int contacts = 0;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f}; // points from b toward a
    };
    // Files the pair of the two colliders under their serials, the lower first.
    void Add(Pair pair, ColliderBody* a, ColliderBody* b);
    struct Change {
        enum Kind : std::uint8_t { TriggerExit, TriggerEnter, CollisionEnter } kind;
        Pair pair;
    };
    static bool Less(const Pair& x, const Pair& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    }
    static void Run(const Change& change);

    static constexpr std::size_t kReservedPairs = 256;

    std::vector<Pair> previous_, current_;
    std::vector<Change> exits_, enters_, running_;
};

} // namespace engine::detail
