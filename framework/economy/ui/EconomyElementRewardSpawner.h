#pragma once
// Answers reward requests with the fly-in: icons appear at the spawner, scatter to random points of
// the screen, pause, then fly one after another to the target, each arrival calling the per-icon
// callback; the final callback follows once the show is over. Idle icons wait in a pool for the
// next fly-in. Works in a screen-space interface: positions are screen pixels.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/economy/ui/EconomyElementReward.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"
#include "framework/economy/ui/EconomyElementRewardStat.h"

#include <optional>
#include <vector>

namespace TolvaneFramework::Economy::Runtime::UI {

class EconomyElementRewardSpawner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EconomyElementRewardSpawner>& t) {
        t.Field("coinCount", &EconomyElementRewardSpawner::coinCount)
            .Field("scatterDuration", &EconomyElementRewardSpawner::scatterDuration)
            .Field("goingTargetDuration", &EconomyElementRewardSpawner::goingTargetDuration)
            .Field("additionalTimeAfterCoinsFinish",
                   &EconomyElementRewardSpawner::additionalTimeAfterCoinsFinish)
            .Field("useRandomDelay", &EconomyElementRewardSpawner::useRandomDelay)
            .Field("randomDelayForMoving", &EconomyElementRewardSpawner::randomDelayForMoving)
            .Field("coinImage", &EconomyElementRewardSpawner::coinImage)
            .Field("rewardStats", &EconomyElementRewardSpawner::rewardStats)
            .Field("scatterMinMaxXY", &EconomyElementRewardSpawner::scatterMinMaxXY);
    }

    // The pause between the scatter and the flights, whatever scatterDuration is.
    static constexpr float kScatterPause = 0.5f;

    // Icons per fly-in; a request with a count replaces it for later requests too.
    int coinCount = 0;
    float scatterDuration = 0.2f;
    float goingTargetDuration = 0.5f;
    float additionalTimeAfterCoinsFinish = 2.0f;
    // Stagger the flights by a random delay in [x, y] seconds instead of one frame.
    bool useRandomDelay = false;
    engine::Vec2 randomDelayForMoving{0.0f};
    // The icon: an object with a rectangle and an image, kept switched off, copied under the spawner.
    engine::Weak<engine::GameObject> coinImage;
    std::vector<EconomyElementRewardStat> rewardStats;
    // Scatter area as fractions of the screen: x range [x, y] of the width, y range [z, w] of the height.
    engine::Vec4 scatterMinMaxXY{0.0f};
    // The idle icons: switched off and in no running fly-in, each once.
    std::vector<EconomyElementReward> rewards;

    // The coinCount of the spawner created last, taken at its creation.
    static int CoinCount() { return coinCountOfLatest_; }

    // Subscribes to the reward requests.
    void Awake() override;
    void OnDestroy() override;

    // Resets the pool's icons to the spawner's place and starts one fly-in.
    void StartRewardAnim(EconomyElement* element, engine::Transform* target,
                         const RewardCallback& onCoinArrive, const RewardCallback& onRewardDone);

private:
    void StartAnim(EconomyElement* element, engine::Transform* target, std::optional<int> count,
                   const RewardCallback& onCoinArrive, const RewardCallback& onRewardDone);
    const EconomyElementRewardStat* FindStat(const EconomyElement* element) const;
    // Takes coinCount icons from the pool (making the missing ones) and dresses them by the stat.
    std::vector<EconomyElementReward> SpawnCoins(const EconomyElementRewardStat& stat);
    bool MakeIcon(EconomyElementReward& icon);

    engine::Routine Anim(EconomyElement* element, engine::Weak<engine::Transform> target,
                         RewardCallback onCoinArrive, RewardCallback onRewardDone);
    engine::Routine Scatter(std::vector<EconomyElementReward> icons);
    engine::Routine GoTarget(std::vector<EconomyElementReward> icons, engine::Weak<engine::Transform> target,
                             RewardCallback onCoinArrive);
    engine::Routine Move(EconomyElementReward icon, float duration, std::optional<engine::Vec3> target,
                         RewardCallback callback, bool switchOff);
    engine::Vec3 RandomScatterPoint() const;

    static inline engine::PerWorld<int> coinCountOfLatest_;
};

} // namespace TolvaneFramework::Economy::Runtime::UI
