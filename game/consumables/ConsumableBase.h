#pragma once
// A pick-up lying on the arena. A consumer starts its eating: it shrinks into the eater within 0.3 s,
// works its effect on the eater, is parked far outside the arena for 5 s and then returns to where it was
// created, ready to be eaten again. It is never deactivated or destroyed by this cycle. While it shrinks
// its visual follows the eater as a child of it would, but stays below the pick-up, so an eater that
// goes away mid-swallow cannot take the visual with it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

class ConsumerBase;

class ConsumableBase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ConsumableBase>& t) {
        t.Field("visual", &ConsumableBase::visual).Field("consumeParticle", &ConsumableBase::consumeParticle);
    }

    // The visible part: at rest a direct child at local (0, 0, 0) with local scale (1, 1, 1).
    engine::Weak<engine::GameObject> visual;
    // Played when eating starts; none plays nothing.
    engine::Weak<engine::ParticleSystem> consumeParticle;

    // True from the moment eating starts until the pick-up is back at its first position.
    bool IsConsumed() const { return isConsumed_; }
    // World position when the pick-up was created (or first activated); it always returns here.
    engine::Vec3 InitialPos() const { return initialPos; }
    // Starts the eating for that consumer, as a routine of this pick-up; it is marked consumed at once.
    void Consume(ConsumerBase& consumer);
    // What the pick-up does to its eater, one physics step after eating starts.
    virtual void ApplyEffect(ConsumerBase& consumer) = 0;

    // Takes the first position and the trigger sphere.
    void Awake() override;
    // A pick-up switched off while being eaten would stay marked, shrunk and invisible for good: it is
    // made whole and available at its first position instead.
    void OnDisable() override;

protected:
    ConsumableBase() = default;
    void SetIsConsumed(bool isConsumed) { isConsumed_ = isConsumed; }

private:
    engine::Routine ConsumeRoutine(engine::Weak<ConsumerBase> consumer);
    engine::Routine VisualConsumeRoutine(engine::Weak<ConsumerBase> consumer);
    // Puts the visual back below this object, at rest.
    void ResetVisual();

    engine::Vec3 initialPos{0.0f};
    engine::Weak<engine::SphereCollider> _consumeCollider;
    float rememberedRadius_ = 0.0f;
    bool radiusTaken_ = false; // the radius is 0 and rememberedRadius_ holds the real one
    bool isConsumed_ = false;
};
