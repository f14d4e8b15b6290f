#pragma once
// The mouth's chew, on a car's eater object: a sound for every meal of the ConsumerBase beside it.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <memory>

class ConsumerBase;

class ChewSound : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ChewSound>& t) {
        t.Field("sound", &ChewSound::sound).Field("volume", &ChewSound::volume);
    }

    std::shared_ptr<engine::SoundEffect> sound;
    float volume = 1.0f;

    void Awake() override;
    void OnDestroy() override;

private:
    void ConsumerBaseOnOnConsumed();

    engine::Weak<ConsumerBase> consumer_;
};
