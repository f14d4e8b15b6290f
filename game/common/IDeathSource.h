#pragma once
// Something that can kill a car (a trail hit, a fall from the ground). It only detects and reports;
// the car's death trigger turns the first report into the car's death.
#include "engine/core/Event.h"

class IDeathSource {
public:
    virtual ~IDeathSource() = default;

    // The source's car has already been reported dead.
    virtual bool IsDeadAlready() const = 0;
    virtual void SetIsDeadAlready(bool isDeadAlready) = 0;
    // Marks the source dead.
    virtual void SetDeath() { SetIsDeadAlready(true); }
    // Raised with the reporting source itself.
    virtual engine::Event<IDeathSource*>& OnDeath() = 0;
    // Whether a report of this source means the car fell off the ground; true only for the ground
    // detector's own class.
    virtual bool IsGroundSource() const { return false; }

protected:
    IDeathSource() = default;
    IDeathSource(const IDeathSource&) = default;
    IDeathSource& operator=(const IDeathSource&) = default;
};
