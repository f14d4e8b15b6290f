#pragma once
// The referee: keeps the cars still in the match as their death triggers announce themselves,
// requests Lose when the player's car dies and Win when a computer car's death leaves at most one
// car, and reports either outcome to the publishing SDK. The first outcome requested is final.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <vector>

class CharacterDeathEventTrigger;

class CharacterDeathListener : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CharacterDeathListener>&) {}

    // Subscribes to both announcements of the death channel.
    void Awake() override;
    void OnDestroy() override;

    // A car has joined the match.
    void UpdateHitDetector(CharacterDeathEventTrigger* detector);
    // A car has died: judges the match.
    void CarHitDetectorOnOnCarHit(CharacterDeathEventTrigger* hitDetector);

    // The cars still in the match, in the order their triggers were created.
    const std::vector<engine::Weak<CharacterDeathEventTrigger>>& Detectors() const { return _detectors; }

private:
    std::vector<engine::Weak<CharacterDeathEventTrigger>> _detectors;
    bool outcomeDecided_ = false; // Win or Lose has been requested; later deaths change nothing
};
