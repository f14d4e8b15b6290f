#pragma once
// The eater, on a child object of a car: it starts the eating of every pick-up its detector reports and
// announces each meal with OnConsumed (the mouth listens).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class ConsumableBase;
class ConsumableDetector;

class ConsumerBase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ConsumerBase>&) {}

    // Raised once for every pick-up this consumer starts to eat, after the pick-up is marked consumed.
    engine::Event<> OnConsumed;

    // Finds the detector on its own object and listens to its first arrivals.
    void Awake() override;
    // Stops listening, if the detector is still there.
    void OnDestroy() override;

private:
    void DetectorOnOnObjectDetected(ConsumableBase* consumable);

    engine::Weak<ConsumableDetector> _detector;
};
