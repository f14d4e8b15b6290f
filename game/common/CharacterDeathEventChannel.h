#pragma once
// The channel of car deaths: each death trigger announces itself when it is created and again when
// its car dies. The referee hears both.
#include "engine/core/Event.h"

class CharacterDeathEventTrigger;

class CharacterDeathEventChannel {
public:
    CharacterDeathEventChannel() = delete;

    static inline engine::ChannelEvent<CharacterDeathEventTrigger*> OnDetectorSpawned;
    static inline engine::ChannelEvent<CharacterDeathEventTrigger*> OnCharacterDead;

    // A car's trigger has been created.
    static void TriggerDetectorSpawned(CharacterDeathEventTrigger* detector);
    // A car has died.
    static void TriggerCharacterDead(CharacterDeathEventTrigger* detector);
};
