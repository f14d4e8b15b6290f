#pragma once
// Follows the trails of a match, for counting the heap blocks of its steady frames. A trail has reached
// its length when it has laid and every segment it owns has been through its pool at least once (or its
// car died): a segment's first life (its copy, its collider's first body) is the pool growing, which it
// does when a longer standing time or a bump in speed needs one segment more than the pool holds.
#include "engine/core/Object.h"
#include "game/trails/TailSpawner.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace testsupport {

class TrailWatch {
public:
    explicit TrailWatch(const std::vector<TailSpawner*>& spawners) {
        for (TailSpawner* spawner : spawners) {
            trails_.push_back({engine::Weak<TailSpawner>(spawner)});
            trails_.back().known.reserve(kReserve);
            trails_.back().firstLife.reserve(kReserve);
        }
    }
    // Checked before a frame.
    bool AllAtLength() const {
        for (const Trail& trail : trails_)
            if (!trail.cycled || !trail.firstLife.empty()) return false;
        return true;
    }
    // Checked after each frame: takes in new segments and those back in the pool; true when a trail
    // grew in the frame.
    bool Update() {
        bool grew = false;
        for (Trail& trail : trails_) {
            const TailSpawner* spawner = trail.spawner.Get();
            if (!spawner) {
                trail.cycled = true;
                trail.firstLife.clear();
                continue;
            }
            const std::size_t owned = spawner->ActiveParts().size() + spawner->PooledParts().size();
            if (owned > trail.known.size())
                for (const auto& part : spawner->ActiveParts())
                    if (std::find(trail.known.begin(), trail.known.end(), part.Get()) == trail.known.end()) {
                        trail.known.push_back(part.Get());
                        trail.firstLife.push_back(part.Get());
                        grew = true;
                    }
            for (const auto& part : spawner->PooledParts())
                std::erase(trail.firstLife, part.Get());
            // A car that died before its first segment came back lays no more.
            trail.cycled =
                trail.cycled || !spawner->PooledParts().empty() || (trail.laying && !spawner->IsActive());
            trail.laying = trail.laying || spawner->IsActive();
        }
        return grew;
    }

private:
    static constexpr std::size_t kReserve = 512; // no allocation of ours in the frames counted
    struct Trail {
        engine::Weak<TailSpawner> spawner;
        bool cycled = false;
        bool laying = false;
        std::vector<const TailPart*> known;
        std::vector<const TailPart*> firstLife;
    };
    std::vector<Trail> trails_;
};

} // namespace testsupport
