/*
 * Turns a sound's parameters into samples. Durations, frequencies, volume and filter factor are
 * first brought into range; then each sample goes through the oscillator, the low-pass filter, the
 * envelope and the volume, in that order. Oscillator phase, noise and filter memory run on from
 * note to note, while slide, vibrato and envelope start again with each. No state outlives a call.
 * EncodeWav stands apart and puts a header before finished samples.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Longer than any effect or loop needs; keeps a bad value in data from filling memory.
constexpr double kMaxSeconds = 10.0;
constexpr double kLowestFrequency = 1.0, kHighestFrequency = 20000.0;

enum class Wave { Square, Sawtooth, Triangle, Sine, Noise };

Wave ParseWave(const SoundEffect& sound) {
    if (sound.wave == "square") return Wave::Square;
    if (sound.wave == "sawtooth") return Wave::Sawtooth;
    if (sound.wave == "triangle") return Wave::Triangle;
    if (sound.wave == "sine") return Wave::Sine;
    if (sound.wave == "noise") return Wave::Noise;
    Log::Warning("Sound {}: unknown wave '{}'; a square wave plays", sound.Name(), sound.wave);
    return Wave::Square;
}

// NaN and infinity become 0, as do negative times, so later sums and comparisons see only finite
// values.
double ClampSeconds(float seconds) {
    return std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, kMaxSeconds) : 0.0;
}

// Never returns less than 1 Hz, so the result can be divided by and used in a ratio.
double ClampFrequency(double hz) {
    return std::isfinite(hz) ? std::clamp(hz, kLowestFrequency, kHighestFrequency) : kLowestFrequency;
}

// A small generator of its own, so the noise never depends on the game's random draws.
struct NoiseSource {
    std::uint32_t state;
    // The + 1 gives seed 0 a non-zero state; the shifts and xors in Next would leave a state of 0
    // at 0 for good.
    explicit NoiseSource(int seed) : state(static_cast<std::uint32_t>(seed) * 2654435761u + 1u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to -1..1: the largest, 4294967295, gives 2 - 1 = 1.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

// One voice of the synthesiser: the oscillator's phase and the noise run on across notes.
struct Oscillator {
    Wave wave;
    double duty;
    NoiseSource noise;
    double phase = 0.0;
    double noiseValue = 0.0;

    // Advances first, then reads, so the first sample is already one step into the period. Noise
    // draws a new value only when the phase wraps and holds it in between: at 900 Hz and 44100
    // samples per second that is every 49 samples, so a lower frequency sounds coarser. Until the
    // first wrap noise gives 0.
    double Next(double frequency, int sampleRate) {
        phase += frequency / sampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            noiseValue = noise.Next();
        }
        switch (wave) {
        case Wave::Square:
            return phase < duty ? 1.0 : -1.0;
        case Wave::Sawtooth:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            // Runs from -1 at phase 0 up to 1 at 0.5 and back down; at 0.25 it is 0.
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Noise:
            return noiseValue;
        }
        return 0.0;
    }
};

} // namespace

std::vector<std::int16_t> SynthesiseSound(const SoundEffect& sound, int sampleRate) {
    const double attack = ClampSeconds(sound.attack), sustain = ClampSeconds(sound.sustain),
                 decay = ClampSeconds(sound.decay);
    const double startHz = ClampFrequency(sound.frequency);
    // With no end frequency the two are equal, so the slide's ratio is 1 and the pitch stays put.
    const double endHz = sound.frequencyEnd > 0.0f ? ClampFrequency(sound.frequencyEnd) : startHz;
    const double volume = std::isfinite(sound.volume) ? std::clamp(sound.volume, 0.0f, 1.0f) : 0.0;
    const double lowPass = std::isfinite(sound.lowPass) ? std::clamp(sound.lowPass, 0.001f, 1.0f) : 1.0;
    Oscillator oscillator{ParseWave(sound), std::clamp(static_cast<double>(sound.duty), 0.01, 0.99),
                          NoiseSource(sound.seed)};

    // A loop is its sustain alone, cut to whole periods of its start frequency so it repeats without a
    // click; it does not slide.
    double noteSeconds = sound.loop ? sustain : attack + sustain + decay;
    // At least one period, even with a sustain of 0. For 0.1 s at 444 Hz, 44.4 periods round to
    // 44, which makes 0.0991 s.
    if (sound.loop) noteSeconds = std::max(1.0, std::round(noteSeconds * startHz)) / startHz;
    const std::vector<float> single{0.0f};
    const std::vector<float>& notes = sound.notes.empty() ? single : sound.notes;
    // The notes share kMaxSeconds: with 20 notes each gets at most 0.5 s and is cut there. An
    // empty list was replaced by one note above, so the division is never by 0.
    const auto noteSamples = static_cast<std::size_t>(
        std::lround(std::min(noteSeconds, kMaxSeconds / static_cast<double>(notes.size())) * sampleRate));

    std::vector<std::int16_t> samples;
    samples.reserve(noteSamples * notes.size());
    double filtered = 0.0;
    for (float semitones : notes) {
        // Twelve semitones double the frequency. A value that is not finite plays the note at the
        // base pitch.
        const double noteRatio = std::isfinite(semitones) ? std::pow(2.0, semitones / 12.0) : 1.0;
        for (std::size_t i = 0; i < noteSamples; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // Reaches exactly 1 on the note's last sample; a note of one sample would otherwise
            // divide by 0.
            const double progress = noteSamples > 1 ? static_cast<double>(i) / (noteSamples - 1) : 0.0;
            // Slides by equal ratios, not equal steps in Hz: from 880 to 220, halfway is 440.
            double hz = (sound.loop ? startHz : startHz * std::pow(endHz / startHz, progress)) * noteRatio;
            if (sound.vibratoDepth != 0.0f)
                hz *= 1.0 + sound.vibratoDepth * std::sin(kTwoPi * sound.vibratoRate * t);
            double envelope = 1.0;
            if (!sound.loop) {
                // An attack of 0 never enters the first branch, so it is not divided by. With
                // attack 0.01, sustain 0.1 and decay 0.2, the level at 0.21 s is 1 - 0.1 / 0.2 =
                // 0.5.
                if (t < attack)
                    envelope = t / attack;
                else if (t > attack + sustain && decay > 0.0)
                    envelope = std::max(0.0, 1.0 - (t - attack - sustain) / decay);
            }
            // Clamped again because the note's ratio and the vibrato can carry hz out of range.
            // The filter moves by the lowPass share of the gap: at 0.25, a steady input of 1 gives
            // 0.25, then 0.4375.
            filtered += lowPass * (oscillator.Next(ClampFrequency(hz), sampleRate) - filtered);
            const double value = std::clamp(filtered * envelope * volume, -1.0, 1.0);
            // The clamp to -1..1 keeps this within -32767..32767, so the cast cannot overflow.
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767.0)));
        }
    }
    return samples;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> wav;
    // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format block, 8 for the data
    // block's name and size.
    wav.reserve(44 + dataBytes);
    // Byte by byte: GCC 12 at -O3 reads the inserted range as overflowing the reserved buffer.
    auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<std::uint8_t>(four[i]));
    };
    // Low byte first, as WAV requires whatever the machine's own order: 44100 is written 0x44,
    // 0xAC, 0, 0.
    auto u32 = [&](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            wav.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The size leaves out the 8 bytes of the name and this field: two samples give 36 + 4 = 40 in
    // a file of 48.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample; all three follow from mono
    // 16-bit and must change with it.
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return wav;
}

} // namespace engine
