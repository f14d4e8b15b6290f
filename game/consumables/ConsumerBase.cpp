/*
 * Turns each free pick-up reported by the detector beside it into a meal: it starts the eating,
 * traces it and raises OnConsumed. No record of the meal is kept here; the pick-up's own consumed
 * mark decides who gets it, so the first consumer to reach it wins.
 */
#include "game/consumables/ConsumerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/trace/Trace.h"
#include "game/consumables/ConsumableBase.h"
#include "game/consumables/ConsumableDetector.h"

void ConsumerBase::Awake() {
    _detector = GetComponent<ConsumableDetector>();
    if (ConsumableDetector* detector = _detector.Get())
        detector->OnObjectDetected.Subscribe(this, &ConsumerBase::DetectorOnOnObjectDetected);
    else
        engine::Log::Warning("ConsumerBase on '{}': no ConsumableDetector on its object; it eats nothing",
                             gameObject().Name());
}

void ConsumerBase::OnDestroy() {
    if (ConsumableDetector* detector = _detector.Get())
        detector->OnObjectDetected.Unsubscribe(this, &ConsumerBase::DetectorOnOnObjectDetected);
}

void ConsumerBase::DetectorOnOnObjectDetected(ConsumableBase* consumable) {
    // Parked, being eaten, or taken by another consumer earlier in the same physics step.
    if (!consumable || consumable->IsConsumed()) return;
    // Consume sets the mark before it returns, so reading it again below tells whether the meal
    // really began.
    consumable->Consume(*this);
    if (!consumable->IsConsumed()) return; // it could not start (an inactive pick-up): no meal
    engine::Trace::Write("consume", {{"car", transform().Root()->gameObject().Name()},
                                     {"item", consumable->gameObject().Name()}});
    if (OnConsumed.HandlerCount() > 0) OnConsumed.Invoke();
}
