#pragma once
// A headless match in this process, booted from the repository's assets as the host boots it: the
// engine services, a preference file in a fresh temporary directory, the boot scene with the first
// game scene overridden, and one press once the start gate waits. Frames are stepped by the caller.
#include "engine/core/World.h"
#include "framework/core/states/GameplayStates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CharacterDeathEventTrigger;
class TailSpawner;

namespace matchbench {

class FrameSplit;

class MatchRig {
public:
    using GameplayStates = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
    static constexpr float kDeltaTime = 1.0f / 60.0f; // the host's default frame

    // Boots `scene` with the random source seeded by `seed`. With a split, its markers take their
    // places among the subsystems and every Step is bracketed.
    MatchRig(const std::string& scene, std::uint64_t seed, FrameSplit* split = nullptr);
    ~MatchRig();
    MatchRig(const MatchRig&) = delete;
    MatchRig& operator=(const MatchRig&) = delete;

    // Steps until Start is announced (at most maxFrames), then queues one press at the screen's centre.
    bool BootAndPress(int maxFrames = 1200);
    void Step();

    // The last state announced on the gameplay state channel, and how many frames ago it came.
    GameplayStates Announced() const { return announced_; }
    std::int64_t AnnouncedFrame() const { return announcedFrame_; }
    // Win or Lose has been announced.
    bool Ended() const;

    // Cars dead and log lines written since the boot began.
    int Deaths() const { return deaths_; }
    std::int64_t LogLines() const { return logLines_; }

    engine::World& World();
    // Every trail spawner of the loaded scenes.
    std::vector<TailSpawner*> Spawners();

private:
    struct Services;
    void OnStateChange(GameplayStates state);
    void OnCharacterDead(CharacterDeathEventTrigger* trigger);

    std::unique_ptr<Services> services_;
    FrameSplit* split_;
    GameplayStates announced_ = GameplayStates::Loading;
    std::int64_t announcedFrame_ = -1;
    bool announcedAny_ = false;
    int deaths_ = 0;
    std::int64_t logLines_ = 0;
    int logListener_ = 0;
};

} // namespace matchbench
