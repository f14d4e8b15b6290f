/*
 * Hands a death trigger's pointer straight on to the channel's subscribers and keeps no state
 * between calls.
 */
#include "game/common/CharacterDeathEventChannel.h"

void CharacterDeathEventChannel::TriggerDetectorSpawned(CharacterDeathEventTrigger* detector) {
    OnDetectorSpawned.Invoke(detector);
}

void CharacterDeathEventChannel::TriggerCharacterDead(CharacterDeathEventTrigger* detector) {
    OnCharacterDead.Invoke(detector);
}
