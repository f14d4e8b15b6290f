#pragma once
// A car's single death: gathers the death sources on the car's root object, turns the first report
// of any of them into OnDeath(isGround) for the car's own components, then announces the death on
// CharacterDeathEventChannel. Knows whether the car is the player's.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <vector>

class CarInputProviderBase;
class IDeathSource;

class CharacterDeathEventTrigger : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CharacterDeathEventTrigger>&) {}

    // Raised once, when the car dies: true when it fell off the ground, false when it hit a trail.
    engine::Event<bool> OnDeath;

    // The steering source's exact class is PlayerInputProvider.
    bool IsPlayer() const { return isPlayer_; }

    // Finds the steering source, announces itself, gathers the death sources and listens to them.
    void Awake() override;
    // Stops listening, which also marks every source dead.
    void OnDestroy() override;

private:
    // A source and its component, so a source destroyed on its own is left alone.
    struct DeathSourceEntry {
        IDeathSource* source = nullptr;
        engine::Weak<engine::Component> component;
    };

    void OnDeathTriggered(IDeathSource* deathSource);
    // Marks every source dead and stops listening to it.
    void UnSubscribe();

    engine::Weak<CarInputProviderBase> _inputProviderBase;
    bool isPlayer_ = false;
    std::vector<DeathSourceEntry> _deathSources;
};
