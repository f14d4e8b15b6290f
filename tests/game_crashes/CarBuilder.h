#pragma once
// Cars for the crash tests: a root object with a steering source, the death trigger and death
// sources in the order a car template lists them, plus a death source the test fires by hand.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/IDeathSource.h"
#include "game/common/PlayerInputProvider.h"

#include <string>

namespace crashtest {

// Reports whenever told to, dead or not, so a test can see what the trigger still hears.
class ManualDeathSource : public engine::Behaviour, public IDeathSource {
public:
    bool IsDeadAlready() const override { return dead; }
    void SetIsDeadAlready(bool isDeadAlready) override { dead = isDeadAlready; }
    engine::Event<IDeathSource*>& OnDeath() override { return onDeath; }
    void Report() { onDeath.Invoke(this); }

    bool dead = false;
    engine::Event<IDeathSource*> onDeath;
};

// A computer car's steering, as far as the trigger cares: anything that is not the player's.
class ComputerInput : public CarInputProviderBase {
public:
    float InputValue() const override { return 0.0f; }

protected:
    void SetInputValue(float) override {}
};

// Derived from the player's steering, so not the player's by the exact-class rule.
class DerivedPlayerInput : public PlayerInputProvider {};

enum class Driver { Player, Computer, DerivedPlayer, None };

struct Car {
    engine::GameObject* object = nullptr;
    CharacterDeathEventTrigger* trigger = nullptr;
    ManualDeathSource* source = nullptr;

    void Die() const { source->Report(); }
};

// Builds the car switched off and then switches it on, so every component exists before the
// trigger's creation step looks for them.
template <class... Sources> Car MakeCar(engine::World& world, const std::string& name, Driver driver) {
    engine::GameObject& object = world.CreateGameObject(name);
    object.SetActive(false);
    switch (driver) {
    case Driver::Player:
        object.AddComponent<PlayerInputProvider>();
        break;
    case Driver::Computer:
        object.AddComponent<ComputerInput>();
        break;
    case Driver::DerivedPlayer:
        object.AddComponent<DerivedPlayerInput>();
        break;
    case Driver::None:
        break;
    }
    Car car;
    car.object = &object;
    car.trigger = &object.AddComponent<CharacterDeathEventTrigger>();
    (object.AddComponent<Sources>(), ...);
    car.source = &object.AddComponent<ManualDeathSource>();
    object.SetActive(true);
    return car;
}

} // namespace crashtest
