/*
 * Runs each fly-in as a chain of routines: Anim picks the stat, takes icons out of the pool, then
 * starts Scatter and GoTarget, which in turn start one Move per icon. An icon belongs either to
 * the pool or to one running fly-in; SpawnCoins takes it out and the Move of its last flight puts
 * it back. Icons may be destroyed while a routine is suspended, so the weak references are looked
 * up again after a wait.
 */
#include "framework/economy/ui/EconomyElementRewardSpawner.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/economy/ui/ScreenPoint.h"

#include <algorithm>

namespace TolvaneFramework::Economy::Runtime::UI {
namespace {

const engine::Vec3 kScreenZ{0.0f, 0.0f, 1.0f};

} // namespace

void EconomyElementRewardSpawner::Awake() {
    rewards.clear();
    EconomyElementRewardEventChannel::OnRewardRequest.Subscribe(this,
                                                                &EconomyElementRewardSpawner::StartAnim);
    coinCountOfLatest_ = coinCount;
}

void EconomyElementRewardSpawner::OnDestroy() {
    EconomyElementRewardEventChannel::OnRewardRequest.Unsubscribe(this,
                                                                  &EconomyElementRewardSpawner::StartAnim);
}

void EconomyElementRewardSpawner::StartAnim(EconomyElement* element, engine::Transform* target,
                                            std::optional<int> count, const RewardCallback& onCoinArrive,
                                            const RewardCallback& onRewardDone) {
    // A count of 12 sent to a spawner set to 5 also gives 12 icons to the next request without a
    // count, while CoinCount() keeps the value taken in Awake.
    if (count) coinCount = *count;
    StartRewardAnim(element, target, onCoinArrive, onRewardDone);
}

void EconomyElementRewardSpawner::StartRewardAnim(EconomyElement* element, engine::Transform* target,
                                                  const RewardCallback& onCoinArrive,
                                                  const RewardCallback& onRewardDone) {
    // Only idle icons are moved; those of a fly-in still running are out of the pool and keep
    // their course.
    for (const EconomyElementReward& icon : rewards) {
        if (engine::RectTransform* rect = icon.rect.Get()) {
            rect->anchoredPosition = engine::Vec2(0.0f);
            // Read after the offset is zeroed, so the transform takes over the pivot's new place
            // and not the spot where the last flight ended.
            rect->transform().SetPosition(ScreenPointOf(rect->transform()));
        } else if (engine::GameObject* object = icon.object.Get()) {
            object->transform().SetLocalPosition(engine::Vec3(0.0f));
        }
    }
    // The routine outlives this call, so Anim takes the callbacks by value and the target as a
    // weak reference; plain references could dangle after its first wait.
    StartRoutine(Anim(element, engine::Weak<engine::Transform>(target), onCoinArrive, onRewardDone));
}

// Compares the asset's address, not its name. The first match wins, a null element matches
// nothing, and the result points into rewardStats, so it holds only while that vector is
// unchanged.
const EconomyElementRewardStat* EconomyElementRewardSpawner::FindStat(const EconomyElement* element) const {
    for (const EconomyElementRewardStat& stat : rewardStats)
        if (element && stat._type.get() == element) return &stat;
    return nullptr;
}

// ---- icons ---------------------------------------------------------------------

bool EconomyElementRewardSpawner::MakeIcon(EconomyElementReward& icon) {
    engine::GameObject* pattern = coinImage.Get();
    if (!pattern) {
        engine::Log::Error(
            "EconomyElementRewardSpawner on '{}': no coinImage to copy; the fly-in shows fewer icons",
            gameObject().Name());
        return false;
    }
    engine::GameObject* copy = gameObject().GetWorld().Instantiate(*pattern, &transform(), false);
    if (!copy) return false;
    icon.object = copy;
    icon.rect = copy->GetComponent<engine::RectTransform>();
    icon.image = copy->GetComponent<engine::Image>();
    // Stays hidden until Scatter switches it on.
    copy->SetActive(false);
    return true;
}

std::vector<EconomyElementReward>
EconomyElementRewardSpawner::SpawnCoins(const EconomyElementRewardStat& stat) {
    std::vector<EconomyElementReward> icons;
    // Anim still goes through its waits and calls onRewardDone for an empty list. The check also
    // keeps a negative count from becoming a huge size in reserve.
    if (coinCount <= 0) return icons;
    icons.reserve(static_cast<std::size_t>(coinCount));
    for (int i = 0; i < coinCount; ++i) {
        EconomyElementReward icon;
        bool taken = false;
        // Takes from the front, while returning icons join at the back. With 3 pooled icons, one
        // of them destroyed, and a coinCount of 5, two are reused and three are made.
        while (!rewards.empty() && !taken) {
            icon = rewards.front();
            rewards.erase(rewards.begin());
            taken = static_cast<bool>(icon.object); // an icon destroyed from outside is dropped
        }
        // Without a new icon the loop ends and the fly-in goes on with those gathered so far.
        if (!taken && !MakeIcon(icon)) break;
        icon.useHaptic = stat.useHaptic;
        engine::Transform& t = icon.object->transform();
        t.SetLocalScale(stat.rewardScale);
        if (engine::Image* image = icon.image.Get()) image->sprite = stat.rewardSprite;
        // A random tilt in the screen plane, which the scatter Move turns back to upright.
        t.SetRotation(engine::math::AngleAxis(static_cast<float>(engine::Random::Default().Range(-180, 180)),
                                              kScreenZ));
        icons.push_back(icon);
    }
    return icons;
}

// ---- the show ------------------------------------------------------------------

engine::Routine EconomyElementRewardSpawner::Anim(EconomyElement* element,
                                                  engine::Weak<engine::Transform> target,
                                                  RewardCallback onCoinArrive, RewardCallback onRewardDone) {
    // Used only before the first co_await, so later changes to rewardStats cannot leave this
    // routine with a stale pointer.
    const EconomyElementRewardStat* stat = FindStat(element);
    if (!stat) {
        engine::Log::Error("EconomyElementRewardSpawner on '{}': no reward stat for element '{}'; no fly-in",
                           gameObject().Name(), element ? element->elementName : std::string("(none)"));
        co_return;
    }
    std::vector<EconomyElementReward> icons = SpawnCoins(*stat);
    co_await engine::NextFrame{};
    // Scatter ends once it has started the moves, not when they land, so the pause below overlaps
    // them: with the default 0.2 s scatter, about 0.3 s of the 0.5 s is rest.
    co_await engine::WaitForRoutine{StartRoutine(Scatter(icons))};
    co_await engine::WaitForSeconds{kScatterPause};
    co_await engine::WaitForRoutine{StartRoutine(GoTarget(icons, target, onCoinArrive))};
    // GoTarget also ends with flights still under way, so the wait covers the last one and then
    // the extra time: 0.5 + 2 = 2.5 s by default.
    co_await engine::WaitForSeconds{goingTargetDuration + additionalTimeAfterCoinsFinish};
    if (onRewardDone) onRewardDone();
}

engine::Routine EconomyElementRewardSpawner::Scatter(std::vector<EconomyElementReward> icons) {
    co_await engine::NextFrame{};
    for (const EconomyElementReward& icon : icons) {
        engine::GameObject* object = icon.object.Get();
        if (!object) continue;
        object->SetActive(true);
        StartRoutine(Move(icon, scatterDuration, std::nullopt, RewardCallback(), false));
    }
}

engine::Routine EconomyElementRewardSpawner::GoTarget(std::vector<EconomyElementReward> icons,
                                                      engine::Weak<engine::Transform> target,
                                                      RewardCallback onCoinArrive) {
    // Fixed once for the whole fly-in; a target that moves later is not followed.
    engine::Vec3 destination;
    if (engine::Transform* t = target.Get()) {
        destination = ScreenPointOf(*t);
    } else {
        engine::Log::Warning(
            "EconomyElementRewardSpawner on '{}': the reward has no target; icons fly back here",
            gameObject().Name());
        destination = ScreenPointOf(transform());
    }
    for (const EconomyElementReward& icon : icons) {
        if (icon.object) StartRoutine(Move(icon, goingTargetDuration, destination, onCoinArrive, true));
        // The delay also passes for a destroyed icon, so the rhythm of the others does not change.
        if (useRandomDelay)
            co_await engine::WaitForSeconds{
                engine::Random::Default().Range(randomDelayForMoving.x, randomDelayForMoving.y)};
        else
            co_await engine::NextFrame{};
    }
}

engine::Vec3 EconomyElementRewardSpawner::RandomScatterPoint() const {
    engine::Random& random = engine::Random::Default();
    // With x and y of 0.25 and 0.75 on a screen 1080 pixels wide, the point falls between 270 and
    // 810.
    float x =
        random.Range(scatterMinMaxXY.x, scatterMinMaxXY.y) * static_cast<float>(engine::Input::ScreenWidth());
    float y = random.Range(scatterMinMaxXY.z, scatterMinMaxXY.w) *
              static_cast<float>(engine::Input::ScreenHeight());
    return {x, y, 0.0f};
}

// Moves one icon in a straight line at even speed; without a target it picks a random scatter
// point. An icon destroyed on the way ends the routine with no callback and no return to the pool.
engine::Routine EconomyElementRewardSpawner::Move(EconomyElementReward icon, float duration,
                                                  std::optional<engine::Vec3> target, RewardCallback callback,
                                                  bool switchOff) {
    engine::GameObject* object = icon.object.Get();
    if (!object) co_return;
    const engine::Quat startRotation = object->transform().Rotation();
    const engine::Vec3 startPosition = ScreenPointOf(object->transform());
    const engine::Vec3 targetPosition = target ? *target : RandomScatterPoint();
    float percent = 0.0f;
    // The first pass draws the start. A 0.1 s frame of a 0.5 s move then adds 0.2 to percent.
    while (percent < 1.0f) {
        object = icon.object.Get();
        if (!object) co_return; // destroyed from outside mid-flight
        const float k = engine::math::Clamp01(percent);
        MoveToScreenPoint(object->transform(), startPosition + (targetPosition - startPosition) * k);
        object->transform().SetRotation(engine::math::Nlerp(startRotation, engine::math::Identity, k));
        // A zero duration ends after this first frame.
        percent = duration > 0.0f ? percent + engine::Time::DeltaTime() / duration : 1.0f;
        co_await engine::NextFrame{};
    }
    object = icon.object.Get();
    if (!object) co_return;
    // The loop stops before drawing percent 1, so this step sets the exact end point and rotation.
    MoveToScreenPoint(object->transform(), targetPosition);
    object->transform().SetRotation(engine::math::Identity);
    if (callback) callback();
    // Set only for the flight to the target. Scattered icons must stay visible and out of the
    // pool, or another fly-in could take them before they have flown.
    if (switchOff) {
        rewards.push_back(icon);
        object->SetActive(false);
    }
}

} // namespace TolvaneFramework::Economy::Runtime::UI
