/*
 * Turns events from two static channels into one-shot sounds. Awake prepares the five cues before
 * it subscribes, so no event handled here finds a cue unprepared. OnDestroy takes back both
 * subscriptions, because the channels do not belong to this component and would go on calling it.
 */
#include "game/sounds/MatchSounds.h"

#include "engine/audio/Audio.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;

namespace {
// A cue left unset is skipped, so a scene may leave out single sounds.
void PlayIfSet(const MatchSounds::Sound& sound) {
    if (sound) engine::Audio::Play(*sound);
}
} // namespace

void MatchSounds::Awake() {
    for (const Sound* cue : {&start, &win, &loss, &playerCrash, &rivalCrash})
        engine::Audio::Prepare(*cue);
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &MatchSounds::GameplayStateChangeEventChannelOnOnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(
        this, &MatchSounds::CharacterDeathEventChannelOnOnCharacterDead);
}

void MatchSounds::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &MatchSounds::GameplayStateChangeEventChannelOnOnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(
        this, &MatchSounds::CharacterDeathEventChannelOnOnCharacterDead);
}

// States other than these three, such as Start or Loading, play nothing.
void MatchSounds::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    if (state == GameplayStates::InGame)
        PlayIfSet(start);
    else if (state == GameplayStates::Win)
        PlayIfSet(win);
    else if (state == GameplayStates::Lose)
        PlayIfSet(loss);
}

// A null car is ignored, since it cannot be asked whose crash it was.
void MatchSounds::CharacterDeathEventChannelOnOnCharacterDead(CharacterDeathEventTrigger* car) {
    if (car) PlayIfSet(car->IsPlayer() ? playerCrash : rivalCrash);
}
