#include "game/crashes/CharacterDeathListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/PublishingSdk.h"
#include "framework/core/save/LevelSave.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"

#include <algorithm>
#include <cstdint>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::SaveData::LevelSave;

void CharacterDeathListener::Awake() {
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(this,
                                                          &CharacterDeathListener::CarHitDetectorOnOnCarHit);
    CharacterDeathEventChannel::OnDetectorSpawned.Subscribe(this, &CharacterDeathListener::UpdateHitDetector);
}

void CharacterDeathListener::OnDestroy() {
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(
        this, &CharacterDeathListener::CarHitDetectorOnOnCarHit);
    CharacterDeathEventChannel::OnDetectorSpawned.Unsubscribe(this,
                                                              &CharacterDeathListener::UpdateHitDetector);
}

void CharacterDeathListener::UpdateHitDetector(CharacterDeathEventTrigger* detector) {
    _detectors.push_back(detector);
}

void CharacterDeathListener::CarHitDetectorOnOnCarHit(CharacterDeathEventTrigger* hitDetector) {
    if (!hitDetector) {
        engine::Log::Warning("CharacterDeathListener on '{}': a death was announced without its car; ignored",
                             gameObject().Name());
        return;
    }
    auto found = std::find_if(_detectors.begin(), _detectors.end(),
                              [hitDetector](const engine::Weak<CharacterDeathEventTrigger>& entry) {
                                  return entry.Get() == hitDetector;
                              });
    if (found != _detectors.end()) _detectors.erase(found);

    // An outcome, once asked for, stands: the cars stop only when the state reaches them a frame
    // later, and a death in that moment must not turn a lost match into a won one or back.
    if (outcomeDecided_) return;
    outcomeDecided_ = hitDetector->IsPlayer() || _detectors.size() <= 1;

    if (hitDetector->IsPlayer()) {
        // A loss asks for the state first, then reports the level that was being played.
        GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::Lose);
        engine::PublishingSdk::Current().LevelFailed(static_cast<std::int64_t>(LevelSave::UILevel()));
        return;
    }
    // Only the count decides: the last car standing need not be the player's.
    if (_detectors.size() <= 1) {
        LevelSave::AdvanceLevel();
        // Read after the increment: the number of the level that comes next.
        engine::PublishingSdk::Current().LevelCompleted(static_cast<std::int64_t>(LevelSave::UILevel()));
        GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::Win);
    }
}
