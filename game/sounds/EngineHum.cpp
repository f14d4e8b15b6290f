/*
 * Each update turns the car's speed into a pitch and a loudness and keeps at most one looping
 * voice in step with them. A zero voice_ makes the next driving frame start a new loop.
 */
#include "game/sounds/EngineHum.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/cars/SimpleCarMovement.h"

#include <algorithm>

void EngineHum::Awake() {
    engine::Audio::Prepare(sound);
    movement_ = GetComponent<SimpleCarMovement>();
    if (!movement_)
        engine::Log::Warning("EngineHum on '{}': no SimpleCarMovement on its object; it stays silent",
                             gameObject().Name());
}

void EngineHum::Update() {
    const SimpleCarMovement* movement = movement_.Get();
    const bool driving = movement && movement->IsActive() && sound;
    if (!driving) {
        // Shares the stop path; without a voice it returns at once.
        OnDisable();
        return;
    }
    // At half speed the defaults give pitch 0.7 + 0.7 * 0.5 = 1.05 and loudness 0.3 * 0.75 =
    // 0.225. A full speed of zero counts as standing, which avoids dividing by it.
    const float share =
        movement->speed > 0.0f ? std::clamp(movement->CurrentSpeed() / movement->speed, 0.0f, 1.0f) : 0.0f;
    const float pitch = idlePitch + (fullPitch - idlePitch) * share;
    const float loudness = volume * (0.5f + 0.5f * share);
    if (!voice_) {
        voice_ = engine::Audio::StartLoop(sound, loudness, pitch);
    } else if (loudness != sentLoudness_ || pitch != sentPitch_) {
        // At a steady speed the voice already plays as asked: no look-ups in the mixer's voices.
        engine::Audio::SetLoop(voice_, loudness, pitch);
    }
    sentLoudness_ = loudness;
    sentPitch_ = pitch;
}

void EngineHum::OnDisable() {
    if (!voice_) return;
    engine::Audio::StopLoop(voice_);
    voice_ = 0;
}
