/*
 * Checks the samples that SynthesiseSound makes from a SoundEffect's parameters, and the WAV bytes
 * EncodeWav makes from samples. The synth tests set the fields by hand and look at length, peak
 * and the values at the joins rather than at an exact waveform, so they leave room for changes in
 * how a wave is shaped. The WAV test reads single header bytes at their fixed places.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace engine {
namespace {

constexpr int kRate = SoundEffect::kSampleRate;

// Widens to int before taking the absolute value, so -32768 counts as 32768 instead of overflowing
// 16 bits.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(SoundSynth, EveryWaveSoundsForItsNotesEnvelopeAndStaysWithinItsVolume) {
    for (const char* wave : {"square", "sawtooth", "triangle", "sine", "noise"}) {
        SCOPED_TRACE(wave);
        SoundEffect sound;
        sound.wave = wave;
        sound.frequency = 440.0f;
        sound.frequencyEnd = 220.0f;
        sound.attack = 0.01f;
        sound.sustain = 0.05f;
        sound.decay = 0.04f;
        sound.notes = {0.0f, 7.0f};
        sound.volume = 0.5f;
        const std::vector<std::int16_t> samples = SynthesiseSound(sound, kRate);
        // A note lasts attack, sustain and decay together: 0.01 + 0.05 + 0.04 = 0.1 s. The length
        // is cut to whole samples per note and then doubled for the two notes.
        EXPECT_EQ(samples.size(), 2u * static_cast<std::size_t>(0.1 * kRate));
        EXPECT_GT(Peak(samples), 32767 / 8);
        // Half volume allows a peak of 16383, with one more for rounding. The lower bound above,
        // 4095, only rules out a wave that is nearly silent.
        EXPECT_LE(Peak(samples), 32767 / 2 + 1);
        // Noise is in the list too, so its values must come out the same on each call.
        EXPECT_EQ(SynthesiseSound(sound, kRate), samples); // the same parameters, the same sound
        // The decay ends each note at silence, so notes join without a click.
        EXPECT_LT(std::abs(samples[samples.size() / 2 - 1]), 400);
        EXPECT_LT(std::abs(samples.back()), 400);
    }
}

TEST(SoundSynth, ALoopIsWholePeriodsOfItsFrequencyWithoutAnEnvelope) {
    SoundEffect hum;
    hum.wave = "sine";
    hum.frequency = 70.0f;
    hum.sustain = 0.5f;
    hum.decay = 1.0f; // a loop has no envelope
    hum.loop = true;
    const std::vector<std::int16_t> samples = SynthesiseSound(hum, kRate);
    // 0.5 s at 70 Hz is exactly 35 periods, so the length needs no adjusting here and the second
    // of decay adds nothing.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(35.0 / 70.0 * kRate));
    // A quarter of 35 periods is 8.75, where a sine is at its trough, hence the absolute value.
    EXPECT_GT(std::abs(samples[samples.size() / 4]), 32767 / 4); // full volume a quarter in
    // The end runs on into the start: the last step is as small as any step of the wave.
    EXPECT_LT(std::abs(samples.back() - samples.front()), 200);
}

TEST(SoundSynth, ValuesOutOfReachAreHeldToWhatCanPlayAndAnUnknownWaveIsASquareWithOneWarning) {
    SoundEffect wild;
    wild.wave = "kazoo";
    wild.frequency = std::numeric_limits<float>::quiet_NaN();
    wild.sustain = 1.0e9f;
    wild.attack = -1.0f;
    wild.volume = 7.0f;
    // Set up before the synth runs, so that the warning is caught.
    LogCapture log;
    const std::vector<std::int16_t> samples = SynthesiseSound(wild, kRate);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("unknown wave 'kazoo'", LogLevel::Warning));
    // The sustain of 1e9 s must be cut to ten seconds at most, or the buffer would be enormous.
    EXPECT_LE(samples.size(), static_cast<std::size_t>(10 * kRate));
    // Also rules out -32768, which Peak would report as 32768.
    EXPECT_LE(Peak(samples), 32767);
}

TEST(SoundSynth, TheWavFileIsMonoSixteenBitPcmWithItsSamples) {
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767};
    const std::vector<std::uint8_t> wav = EncodeWav(samples, kRate);
    // A 44-byte header and four samples of two bytes. It is an assertion because the reads below
    // index up to byte 47.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1);                               // one channel
    EXPECT_EQ(wav[24] | (wav[25] << 8), kRate & 0xffff); // sample rate, low half
    EXPECT_EQ(wav[34], 16);                              // bits per sample
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(wav[40], 8); // data bytes
    // The second sample starts at 44 + 2 = 46, low byte first: 1000 is 0xE8, then 0x03.
    EXPECT_EQ(static_cast<std::int16_t>(wav[46] | (wav[47] << 8)), 1000);
}

} // namespace
} // namespace engine
