#pragma once
// The hum of a car's engine, on the car's root object: a quiet looping sound while the car drives,
// its pitch (and a little of its volume) following the car's speed from standing to full speed.
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <memory>

class SimpleCarMovement;

class EngineHum : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EngineHum>& t) {
        t.Field("sound", &EngineHum::sound)
            .Field("volume", &EngineHum::volume)
            .Field("idlePitch", &EngineHum::idlePitch)
            .Field("fullPitch", &EngineHum::fullPitch);
    }

    std::shared_ptr<engine::SoundEffect> sound;
    float volume = 0.3f;    // at full speed; half of it standing
    float idlePitch = 0.7f; // pitch at speed 0
    float fullPitch = 1.4f; // pitch at the movement's full speed

    // The voice, or 0 while the car does not drive.
    engine::SoundVoice Voice() const { return voice_; }

    // Finds the car's movement.
    void Awake() override;
    // Starts, follows or stops the voice as the car drives.
    void Update() override;
    void OnDisable() override;

private:
    engine::Weak<SimpleCarMovement> movement_;
    engine::SoundVoice voice_ = 0;
    float sentLoudness_ = 0.0f; // what the voice was last told
    float sentPitch_ = 0.0f;
};
