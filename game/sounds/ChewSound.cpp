/*
 * Plays one sound per OnConsumed event. Awake finds the ConsumerBase on the same object and
 * subscribes to it, and OnDestroy takes the subscription back.
 */
#include "game/sounds/ChewSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/consumables/ConsumerBase.h"

void ChewSound::Awake() {
    engine::Audio::Prepare(sound);
    consumer_ = GetComponent<ConsumerBase>();
    if (ConsumerBase* consumer = consumer_.Get())
        consumer->OnConsumed.Subscribe(this, &ChewSound::ConsumerBaseOnOnConsumed);
    else
        engine::Log::Warning("ChewSound on '{}': no ConsumerBase on its object; it never plays",
                             gameObject().Name());
}

void ChewSound::OnDestroy() {
    // The consumer is held weakly: if it is already gone, there is nothing left to unsubscribe
    // from.
    if (ConsumerBase* consumer = consumer_.Get())
        consumer->OnConsumed.Unsubscribe(this, &ChewSound::ConsumerBaseOnOnConsumed);
}

void ChewSound::ConsumerBaseOnOnConsumed() {
    if (sound) engine::Audio::Play(*sound, volume);
}
