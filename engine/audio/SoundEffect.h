#pragma once
// A sound effect, a definition asset ("SoundEffect") made of the parameters of a small synthesiser in
// the manner of sfxr: one waveform whose pitch slides from `frequency` to `frequencyEnd` under an
// attack / sustain / decay envelope, optionally as a run of notes, softened by a low-pass filter. The
// samples are made from the parameters the first time they are asked for.
// In data: {"type": "SoundEffect", "fields": {"wave": "noise", "frequency": 900, "decay": 0.4}}
#include "engine/assets/DefinitionRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundEffect : public DefinitionAsset {
public:
    static constexpr int kSampleRate = 44100;

    static void Describe(DefinitionBuilder<SoundEffect>& d) {
        d.Field("wave", &SoundEffect::wave)
            .Field("frequency", &SoundEffect::frequency)
            .Field("frequencyEnd", &SoundEffect::frequencyEnd)
            .Field("duty", &SoundEffect::duty)
            .Field("attack", &SoundEffect::attack)
            .Field("sustain", &SoundEffect::sustain)
            .Field("decay", &SoundEffect::decay)
            .Field("vibratoDepth", &SoundEffect::vibratoDepth)
            .Field("vibratoRate", &SoundEffect::vibratoRate)
            .Field("lowPass", &SoundEffect::lowPass)
            .Field("notes", &SoundEffect::notes)
            .Field("volume", &SoundEffect::volume)
            .Field("loop", &SoundEffect::loop)
            .Field("seed", &SoundEffect::seed);
    }

    SoundEffect();
    ~SoundEffect() override;
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    std::string wave = "square"; // "square", "sawtooth", "triangle", "sine" or "noise"
    float frequency = 440.0f;    // Hz at the start of each note
    float frequencyEnd = 0.0f;   // Hz at the end of each note; 0: no slide
    float duty = 0.5f;           // share of a square wave's period spent high
    float attack = 0.01f;        // seconds of each note
    float sustain = 0.1f;
    float decay = 0.2f;
    float vibratoDepth = 0.0f; // share of the frequency
    float vibratoRate = 0.0f;  // Hz
    float lowPass = 1.0f;      // one-pole filter factor per sample: 1 leaves it as it is, near 0 muffles
    std::vector<float> notes;  // semitones above `frequency`, played one after another; none: one note
    float volume = 0.5f;       // 0..1
    bool loop = false;         // plays round until stopped (a hum): no envelope, whole periods only
    int seed = 1;              // of the noise

    // Mono 16-bit samples at kSampleRate, made on first use; change no parameter after that.
    const std::vector<std::int16_t>& Samples() const;
    double DurationSeconds() const;
    // Unique for the process's life, unlike the address, for caches of what a backend made from it.
    std::uint64_t Serial() const { return serial_; }
    // The catalogue key, or "sound" for one made in code.
    const std::string& Name() const;

private:
    std::uint64_t serial_;
    mutable bool made_ = false;
    mutable std::vector<std::int16_t> samples_;
};

} // namespace engine
