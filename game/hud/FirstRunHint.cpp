#include "game/hud/FirstRunHint.h"

#include "engine/core/GameObject.h"
#include "engine/services/PreferenceStore.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"

#include <string>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

namespace {
// Made once, at the first Awake: the key is longer than a string holds in place, and the outcome
// frame that writes it takes no heap block.
const std::string& PlayedKey() {
    static const std::string key(FirstRunHint::kPlayedKey);
    return key;
}
} // namespace

void FirstRunHint::Awake() {
    // Listening also while hidden: the hint's object goes off, the component stays subscribed.
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &FirstRunHint::OnStateChange);
    if (engine::PreferenceStore::Current().GetInt(PlayedKey(), 0) == 1) gameObject().SetActive(false);
}

void FirstRunHint::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &FirstRunHint::OnStateChange);
}

void FirstRunHint::OnStateChange(GameplayStates state) {
    if (state != GameplayStates::Win && state != GameplayStates::Lose) return;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (store.GetInt(PlayedKey(), 0) != 1) store.SetInt(PlayedKey(), 1);
}
