/*
 * Places one booster object again and again from a single looping routine, which Awake prepares by
 * hiding the booster and Start launches. Nothing here detects a pickup: the routine just waits
 * until other code has made the booster inactive. The loop ends when the booster object no longer
 * exists.
 */
#include "game/arena/BoosterSpawnerOnGrid.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/trace/Trace.h"

namespace {
constexpr int kShortestWait = 1;
constexpr int kLongestWait = 4;
constexpr float kHoverHeight = 1.0f; // above the driving surface
} // namespace

void BoosterSpawnerOnGrid::Awake() {
    engine::Audio::Prepare(appearSound);
    if (engine::GameObject* booster = boosterObject.Get())
        booster->SetActive(false);
    else
        engine::Log::Warning("BoosterSpawnerOnGrid on '{}': no booster object is set; nothing is placed",
                             gameObject().Name());
}

void BoosterSpawnerOnGrid::Start() {
    if (boosterObject) StartRoutine(SpawnRoutine());
}

engine::Routine BoosterSpawnerOnGrid::SpawnRoutine() {
    co_await engine::NextFrame{};
    engine::Random& random = engine::Random::Default();
    for (;;) {
        // The integer Range leaves out its upper end, hence the + 1: Range(1, 5) gives 1, 2, 3 or
        // 4.
        co_await engine::WaitForSeconds{static_cast<float>(random.Range(kShortestWait, kLongestWait + 1))};
        const float x = random.Range(boundsMin.x, boundsMax.x);
        const float z = random.Range(boundsMin.y, boundsMax.y);
        // Looked up after the wait, since the booster may have been destroyed in the meantime.
        engine::GameObject* booster = boosterObject.Get();
        if (!booster) {
            engine::Log::Warning("BoosterSpawnerOnGrid on '{}': the booster object is gone; placing stops",
                                 gameObject().Name());
            co_return;
        }
        // Moved while still inactive, so it never shows at its previous spot.
        booster->transform().SetPosition({x, kHoverHeight, z});
        booster->SetActive(true);
        engine::Trace::Write("place", {{"item", booster->Name()}, {"x", x}, {"y", kHoverHeight}, {"z", z}});
        if (appearSound) engine::Audio::Play(*appearSound);
        // A destroyed booster ends this wait as well; the check after the next random wait then
        // reports it and stops the routine. A booster hidden by an inactive parent also counts as
        // inactive.
        co_await engine::WaitWhile{[this] {
            const engine::GameObject* shown = boosterObject.Get();
            return shown && shown->ActiveInHierarchy();
        }};
    }
}
