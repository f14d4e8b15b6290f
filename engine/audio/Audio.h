#pragma once
// The sound service of the current World: one-shot sounds and looping voices behind a mute switch and
// a pause, forwarded to a backend (none: silence). Every sound that starts while not muted is noted in the
// trace as "sound", so a run without a sound device still shows what it played.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class SoundEffect;

class Audio {
public:
    Audio() = delete;

    // Plays once at volume 0..1 (times the sound's own). Nothing plays while muted or paused.
    static void Play(const SoundEffect& sound, float volume = 1.0f);
    // Starts a voice that repeats `sound` until stopped; it stays silent while muted. 0 for no sound.
    static SoundVoice StartLoop(std::shared_ptr<const SoundEffect> sound, float volume = 1.0f,
                                float pitch = 1.0f);
    // Makes ahead what playing `sound` takes (its samples, in the backend's format), now or when a
    // backend comes, so its first play costs no more than any other. For the sounds a scene holds, as
    // it loads: made in the middle of a match, a sound costs that frame.
    static void Prepare(const std::shared_ptr<const SoundEffect>& sound);
    // Changes a running voice; an unknown voice is ignored.
    static void SetLoop(SoundVoice voice, float volume, float pitch);
    static void StopLoop(SoundVoice voice);
    static bool IsPlaying(SoundVoice voice);

    // Immediate: what plays falls silent and nothing new is heard until unmuted.
    static void SetMuted(bool muted);
    static bool IsMuted();
    // Holds every sound where it is (the game is paused); Resume goes on from there.
    static void Pause();
    static void Resume();
    static bool IsPaused();

    // nullptr: no backend, silence. The backend must outlive its use here; the voices running are
    // started again on the new one.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend();
    // Called by a SoundEffect as it goes.
    static void Forget(const SoundEffect& sound);
};

} // namespace engine
