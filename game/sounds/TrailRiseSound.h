#pragma once
// The whoosh of a wall rising close by, on the player's car: a sound when another car's trail segment
// starts to rise within `radius` of this car, at most once every `interval` seconds of game time (a
// trail lays segments many times a second). The car's own trail stays quiet.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <memory>

class TailPart;

class TrailRiseSound : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<TrailRiseSound>& t) {
        t.Field("sound", &TrailRiseSound::sound)
            .Field("volume", &TrailRiseSound::volume)
            .Field("radius", &TrailRiseSound::radius)
            .Field("interval", &TrailRiseSound::interval);
    }

    std::shared_ptr<engine::SoundEffect> sound;
    float volume = 0.6f;
    float radius = 2.5f;    // units, on the ground plane
    float interval = 0.35f; // seconds between two sounds

    void Awake() override;
    void OnDestroy() override;

private:
    void TrailEventChannelOnOnSegmentRising(TailPart* segment);

    double lastPlayed_ = -1.0e9;
};
