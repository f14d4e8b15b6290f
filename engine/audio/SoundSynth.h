#pragma once
// The synthesiser behind SoundEffect: its parameters to mono 16-bit samples. The same parameters
// always give the same samples.
#include <cstdint>
#include <vector>

namespace engine {

class SoundEffect;

std::vector<std::int16_t> SynthesiseSound(const SoundEffect& sound, int sampleRate);

// The samples as a WAV file (RIFF, PCM, mono, 16 bits), as a mixer loads it.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace engine
