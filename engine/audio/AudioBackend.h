#pragma once
// What actually makes the sound (a mixer on the sound device); Audio forwards to one of these. Every
// call comes from the main thread.
#include <cstdint>

namespace engine {

class SoundEffect;

// A looping sound's handle; 0 is none.
using SoundVoice = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a one-shot at volume 0..1.
    virtual void Play(const SoundEffect& sound, float volume) = 0;
    // Starts `sound` round and round as `voice` (a number Audio chose); pitch 1 is as made.
    virtual void StartLoop(SoundVoice voice, const SoundEffect& sound, float volume, float pitch) = 0;
    virtual void SetLoop(SoundVoice voice, float volume, float pitch) = 0;
    virtual void StopLoop(SoundVoice voice) = 0;
    // Muting silences what is playing at once; what plays while muted is silent too.
    virtual void SetMuted(bool muted) = 0;
    // Pausing holds every sound where it is; resuming goes on from there.
    virtual void SetPaused(bool paused) = 0;
    // Makes what playing `sound` takes, so that its first play does not.
    virtual void Prepare(const SoundEffect& sound) { (void)sound; }
    // The sound is going away: drop whatever was made from it.
    virtual void Forget(const SoundEffect& sound) = 0;
};

} // namespace engine
