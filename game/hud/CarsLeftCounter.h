#pragma once
// The match screen's count of rivals still driving, "3 left": every car but the player's that has
// come into the match and not died, written to the Text on its object at every arrival and death. The
// text shows while the state is InGame; the object is active from the scene's start so it hears every
// car arrive.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStates.h"

class CharacterDeathEventTrigger;

class CarsLeftCounter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CarsLeftCounter>&) {}

    int Count() const { return count_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnDetectorSpawned(CharacterDeathEventTrigger* car);
    void OnCharacterDead(CharacterDeathEventTrigger* car);
    void OnStateChange(TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates state);
    void Show();

    int count_ = 0;
};
