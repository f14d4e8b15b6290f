/*
 * Counts the cars that are not the player's and writes the number to the Text on the same object.
 * Spawn and death announcements change the count, state announcements only refresh the display,
 * and all of them end in Show. OnDestroy removes the same three subscriptions that Awake makes.
 */
#include "game/hud/CarsLeftCounter.h"

#include "engine/ui/Text.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"

#include <fmt/format.h>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

void CarsLeftCounter::Awake() {
    CharacterDeathEventChannel::OnDetectorSpawned.Subscribe(this, &CarsLeftCounter::OnDetectorSpawned);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &CarsLeftCounter::OnCharacterDead);
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &CarsLeftCounter::OnStateChange);
    Show();
}

void CarsLeftCounter::OnDestroy() {
    CharacterDeathEventChannel::OnDetectorSpawned.Unsubscribe(this, &CarsLeftCounter::OnDetectorSpawned);
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &CarsLeftCounter::OnCharacterDead);
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &CarsLeftCounter::OnStateChange);
}

// The announced state is ignored because Show asks GameplayStateSetter for the current one.
void CarsLeftCounter::OnStateChange(GameplayStates) {
    Show();
}

void CarsLeftCounter::OnDetectorSpawned(CharacterDeathEventTrigger* car) {
    // A null car still counts. OnCharacterDead makes the same test, so rises and falls stay
    // matched.
    if (car && car->IsPlayer()) return;
    ++count_;
    Show();
}

void CarsLeftCounter::OnCharacterDead(CharacterDeathEventTrigger* car) {
    if (car && car->IsPlayer()) return;
    // A death without a counted spawn leaves zero, not a negative number.
    if (count_ > 0) --count_;
    Show();
}

void CarsLeftCounter::Show() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    // Written even while hidden, so the number is current when the text appears.
    text->text = fmt::format("{} left", count_);
    // Shown while the cars drive only.
    text->SetEnabled(GameplayStateSetter::State() == GameplayStates::InGame);
}
