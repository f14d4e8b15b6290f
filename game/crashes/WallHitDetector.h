#pragma once
// Death source for a trail hit: a contact with anything that is, or sits below, a TailPart reports
// the car one frame later, once, however many contacts there were. The report's trace line names the car
// whose trail was hit first.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/common/IDeathSource.h"

#include <string>

class WallHitDetector : public engine::Behaviour, public IDeathSource {
public:
    static void Describe(engine::TypeBuilder<WallHitDetector>&) {}

    bool IsDeadAlready() const override { return _isDeadAlready; }
    void SetIsDeadAlready(bool isDeadAlready) override { _isDeadAlready = isDeadAlready; }
    // Raised once, when the car hits a segment.
    engine::Event<IDeathSource*>& OnDeath() override { return onDeath_; }

    // A contact with a trail segment starts its own WaitAndCheck; any other contact is ignored.
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine WaitAndCheck();

    bool _isDeadAlready = false;
    std::string hitTrailOwner_; // the car that laid the first segment touched
    engine::Event<IDeathSource*> onDeath_;
};
