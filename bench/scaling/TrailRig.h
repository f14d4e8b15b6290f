#pragma once
// Trails at scale: carriers that each hold a real TailSpawner (and so real TailPart segments from the
// repository's segment template) drive along lawnmower rows, laying a segment every other frame, in a
// world with the physics, tweens and asset system a match has. The standing time comes from the scene
// file the rig writes into a copy of the assets, so the shipped data stays as it is.
#include "../match/FrameSplit.h"
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class TailSpawner;

namespace engine {
class Runtime;
}

namespace scalingbench {

class TrailRig {
public:
    static constexpr int kCarriers = 4;
    static constexpr float kDeltaTime = 1.0f / 60.0f;
    static constexpr float kStepLength = 0.2f; // units a carrier moves a frame: a segment every other frame

    // The standing time that keeps about `segments` laid and not yet returned, once the trails are long.
    static float StandingTimeFor(int segments);

    // Boots the rig with every spawner's standing time at `standingTime`, and starts play.
    explicit TrailRig(float standingTime);
    ~TrailRig();
    TrailRig(const TrailRig&) = delete;
    TrailRig& operator=(const TrailRig&) = delete;

    // Moves the carriers on and steps one frame, bracketed by the split.
    void Step();
    // Frames until the trails have reached their length: two turns, then a segment's whole life and one
    // second more.
    int WarmUpFrames() const;

    // Segments laid and not yet returned, over every trail; and those waiting in the pools.
    std::size_t Standing() const;
    std::size_t Pooled() const;
    // Error lines logged since the rig was made.
    std::int64_t Errors() const { return errors_; }
    matchbench::FrameSplit& Split() { return split_; }

private:
    void PlaceCarriers();

    float standingTime_;
    std::filesystem::path root_;
    matchbench::FrameSplit split_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<engine::Weak<engine::GameObject>> carriers_;
    std::vector<TailSpawner*> spawners_;
    std::int64_t frame_ = 0;
    std::int64_t errors_ = 0;
    int logListener_ = 0;
};

} // namespace scalingbench
