/*
 * Turns whichever death source reports first into one death of the car. Awake classifies the car,
 * announces it and subscribes to the sources on its object; a report lands in OnDeathTriggered,
 * which cuts off every source before it tells the car's own listeners and then the channel.
 */
#include "game/common/CharacterDeathEventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/IDeathSource.h"
#include "game/common/PlayerInputProvider.h"

#include <typeinfo>

void CharacterDeathEventTrigger::Awake() {
    CarInputProviderBase* provider = GetComponent<CarInputProviderBase>();
    _inputProviderBase = provider;
    // The exact class: a subclass of the player's provider drives a computer car.
    isPlayer_ = provider && typeid(*provider) == typeid(PlayerInputProvider);
    if (!provider)
        engine::Log::Warning("CharacterDeathEventTrigger on '{}': no CarInputProviderBase on the object; "
                             "the car counts as a computer car",
                             gameObject().Name());

    // The referee counts the car before it can die.
    CharacterDeathEventChannel::TriggerDetectorSpawned(this);

    std::vector<IDeathSource*> sources;
    gameObject().GetComponents<IDeathSource>(sources);
    _deathSources.clear();
    // IDeathSource is not an engine component, so the cast finds the object whose lifetime the
    // weak handle can follow.
    for (IDeathSource* source : sources)
        _deathSources.push_back({source, dynamic_cast<engine::Component*>(source)});
    for (const DeathSourceEntry& entry : _deathSources)
        entry.source->OnDeath().Subscribe(this, &CharacterDeathEventTrigger::OnDeathTriggered);
}

void CharacterDeathEventTrigger::OnDestroy() {
    UnSubscribe();
}

void CharacterDeathEventTrigger::OnDeathTriggered(IDeathSource* deathSource) {
    // From here on the car is dead for good: no other source can report it again.
    UnSubscribe();
    const bool isGround = deathSource && deathSource->IsGroundSource();
    // Read and traced before any handler runs, so the record shows the car where it died.
    const engine::Vec3 position = transform().Position();
    engine::Trace::Write("death", {{"car", gameObject().Name()},
                                   {"player", isPlayer_},
                                   {"ground", isGround},
                                   {"x", position.x},
                                   {"z", position.z}});
    // The car's own components are called before the channel's subscribers.
    if (OnDeath.HandlerCount() > 0) OnDeath.Invoke(isGround);
    CharacterDeathEventChannel::TriggerCharacterDead(this);
}

// The list is kept afterwards, so OnDestroy walks it a second time when the car has already died.
// The weak handle is tested first because the raw source pointer dangles once its component is
// destroyed.
void CharacterDeathEventTrigger::UnSubscribe() {
    for (const DeathSourceEntry& entry : _deathSources) {
        if (!entry.component) continue;
        entry.source->SetDeath();
        entry.source->OnDeath().Unsubscribe(this, &CharacterDeathEventTrigger::OnDeathTriggered);
    }
}
