#pragma once
// The match's cues, in the game scene: a sound when the match starts (InGame), when it is won or lost,
// and at every car's crash, the player's louder than a rival's.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStates.h"

#include <memory>

class CharacterDeathEventTrigger;

class MatchSounds : public engine::Behaviour {
public:
    using GameplayStates = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
    using Sound = std::shared_ptr<engine::SoundEffect>;

    static void Describe(engine::TypeBuilder<MatchSounds>& t) {
        t.Field("start", &MatchSounds::start)
            .Field("win", &MatchSounds::win)
            .Field("loss", &MatchSounds::loss)
            .Field("playerCrash", &MatchSounds::playerCrash)
            .Field("rivalCrash", &MatchSounds::rivalCrash);
    }

    Sound start;
    Sound win;
    Sound loss;
    Sound playerCrash;
    Sound rivalCrash;

    // Listens to the announced states and the car deaths.
    void Awake() override;
    void OnDestroy() override;

private:
    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);
    void CharacterDeathEventChannelOnOnCharacterDead(CharacterDeathEventTrigger* car);
};
