/*
 * Gives each sound a serial, synthesises its samples on first request and keeps them, and tells
 * Audio when the sound is destroyed.
 */
#include "engine/audio/SoundEffect.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextSerial{1};
}

SoundEffect::SoundEffect() : serial_(g_nextSerial++) {}

SoundEffect::~SoundEffect() {
    Audio::Forget(*this);
}

const std::vector<std::int16_t>& SoundEffect::Samples() const {
    // A flag, not a test for emptiness: a sound that comes out with no samples is not synthesised
    // again.
    if (!made_) {
        samples_ = SynthesiseSound(*this, kSampleRate);
        made_ = true;
    }
    return samples_;
}

double SoundEffect::DurationSeconds() const {
    return static_cast<double>(Samples().size()) / kSampleRate;
}

const std::string& SoundEffect::Name() const {
    static const std::string kUnnamed = "sound";
    return Key().empty() ? kUnnamed : Key();
}

} // namespace engine
