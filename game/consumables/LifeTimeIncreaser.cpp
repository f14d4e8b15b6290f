/*
 * Turns an eaten booster into longer-standing trail segments: the consumer leads to its parent,
 * the parent to a TailSpawner, and that spawner has its part duration raised.
 */
#include "game/consumables/LifeTimeIncreaser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/trace/Trace.h"
#include "game/consumables/ConsumerBase.h"
#include "game/trails/TailSpawner.h"

namespace {
constexpr float kLifeTimeIncrease = 0.1f;
} // namespace

// A consumer without a parent takes the same path as one without a spawner: it is logged and
// nothing changes.
void LifeTimeIncreaser::ApplyEffect(ConsumerBase& consumer) {
    // The consumer sits below the car's root; the trail spawner is a sibling or deeper.
    engine::Transform* parent = consumer.transform().Parent();
    TailSpawner* spawner = parent ? parent->gameObject().GetComponentInChildren<TailSpawner>() : nullptr;
    if (!spawner) {
        engine::Log::Info("LifeTimeIncreaser '{}': no TailSpawner below the parent of consumer '{}'; "
                          "eaten without effect",
                          gameObject().Name(), consumer.gameObject().Name());
        return;
    }
    // Raised before the trace line, so the traced duration already includes this booster.
    spawner->IncreasePartDuration(kLifeTimeIncrease);
    engine::Trace::Write("boost", {{"car", consumer.transform().Root()->gameObject().Name()},
                                   {"duration", spawner->TailPartLifeDuration()}});
}
