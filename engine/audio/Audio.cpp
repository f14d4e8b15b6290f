/*
 * Keeps the sound state of the current World and mirrors it to a backend that may be absent or
 * replaced. Calls clean their values and, for loops, store them before forwarding, so the state
 * here stays complete without a backend. That is what lets SetBackend rebuild mute, pause, running
 * loops and prepared sounds on a new one.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SoundEffect.h"
#include "engine/core/WorldLocal.h"
#include "engine/trace/Trace.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Voice {
    // Shared ownership keeps the sound alive for as long as its voice runs.
    std::shared_ptr<const SoundEffect> sound;
    float volume = 1.0f;
    float pitch = 1.0f;
};

struct AudioState {
    // Not owned: nothing here deletes it.
    AudioBackend* backend = nullptr;
    bool muted = false;
    bool paused = false;
    // Starts at 1 because StartLoop returns 0 when it has no sound.
    SoundVoice nextVoice = 1;
    std::map<SoundVoice, Voice> voices;
    std::vector<std::weak_ptr<const SoundEffect>> prepared; // made again on a new backend
};

// The current World's: each World starts with no backend, sound on, not paused and no voices.
PerWorld<AudioState> gState;

AudioState& State() {
    return gState;
}

// Tests for finite first, so NaN and infinity both become silence; infinity does not become 1. Of
// ordinary values, 1.7 gives 1 and -0.2 gives 0.
float Clamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// A pitch that is not finite falls back to the neutral 1. Otherwise 0 becomes 0.1 and 12 becomes
// 8.
float ClampPitch(float pitch) {
    constexpr float kLowest = 0.1f, kHighest = 8.0f;
    return std::isfinite(pitch) ? std::clamp(pitch, kLowest, kHighest) : 1.0f;
}

} // namespace

void Audio::Play(const SoundEffect& sound, float volume) {
    AudioState& state = State();
    // A one-shot is dropped here, not held back: it is not heard after unmuting or resuming, and
    // leaves no trace entry.
    if (state.muted || state.paused) return;
    volume = Clamp01(volume);
    Trace::Write("sound", {{"name", sound.Name()}, {"volume", volume}});
    if (state.backend) state.backend->Play(sound, volume);
}

// Unlike Play, this registers the voice even while muted or paused, so it can be heard once that
// ends.
SoundVoice Audio::StartLoop(std::shared_ptr<const SoundEffect> sound, float volume, float pitch) {
    if (!sound) return 0;
    AudioState& state = State();
    const SoundVoice voice = state.nextVoice++;
    Voice& running = state.voices[voice];
    // The parameter is empty after the move, so the lines below go through running.sound.
    running = Voice{std::move(sound), Clamp01(volume), ClampPitch(pitch)};
    if (!state.muted)
        Trace::Write("sound", {{"name", running.sound->Name()}, {"volume", running.volume}, {"loop", true}});
    if (state.backend) state.backend->StartLoop(voice, *running.sound, running.volume, running.pitch);
    return voice;
}

void Audio::Prepare(const std::shared_ptr<const SoundEffect>& sound) {
    if (!sound) return;
    AudioState& state = State();
    auto& prepared = state.prepared;
    // Clears out sounds that no longer exist, so the list does not keep growing as scenes come and
    // go.
    prepared.erase(
        std::remove_if(prepared.begin(), prepared.end(),
                       [](const std::weak_ptr<const SoundEffect>& kept) { return kept.expired(); }),
        prepared.end());
    const bool known =
        std::any_of(prepared.begin(), prepared.end(),
                    [&](const std::weak_ptr<const SoundEffect>& kept) { return kept.lock() == sound; });
    if (!known) prepared.push_back(sound);
    // The backend is asked even when the sound was already listed.
    if (state.backend) state.backend->Prepare(*sound);
}

void Audio::SetLoop(SoundVoice voice, float volume, float pitch) {
    AudioState& state = State();
    auto found = state.voices.find(voice);
    if (found == state.voices.end()) return;
    // Stored before forwarding, so a backend set later starts the loop with the latest values.
    found->second.volume = Clamp01(volume);
    found->second.pitch = ClampPitch(pitch);
    if (state.backend) state.backend->SetLoop(voice, found->second.volume, found->second.pitch);
}

void Audio::StopLoop(SoundVoice voice) {
    AudioState& state = State();
    // Nothing erased means an unknown or already stopped voice, so a second stop does not reach
    // the backend.
    if (state.voices.erase(voice) == 0) return;
    if (state.backend) state.backend->StopLoop(voice);
}

// True from start to stop, also while muted, paused or without a backend.
bool Audio::IsPlaying(SoundVoice voice) {
    return State().voices.count(voice) != 0;
}

void Audio::SetMuted(bool muted) {
    AudioState& state = State();
    state.muted = muted;
    if (state.backend) state.backend->SetMuted(muted);
}

bool Audio::IsMuted() {
    return State().muted;
}

void Audio::Pause() {
    AudioState& state = State();
    // Pauses do not nest: after two calls, one Resume starts the sound again.
    if (state.paused) return;
    state.paused = true;
    if (state.backend) state.backend->SetPaused(true);
}

void Audio::Resume() {
    AudioState& state = State();
    if (!state.paused) return;
    state.paused = false;
    if (state.backend) state.backend->SetPaused(false);
}

bool Audio::IsPaused() {
    return State().paused;
}

void Audio::SetBackend(AudioBackend* backend) {
    AudioState& state = State();
    // Setting the same backend again must not restart its loops.
    if (state.backend == backend) return;
    // Silences the old backend but keeps the voices in the map, where they wait for the next one,
    // even if that comes after a spell with none.
    if (state.backend)
        for (const auto& [voice, running] : state.voices)
            state.backend->StopLoop(voice);
    state.backend = backend;
    if (!backend) return;
    // Mute and pause go first, so the loops below start under them and are not briefly heard.
    backend->SetMuted(state.muted);
    backend->SetPaused(state.paused);
    // The voices keep their numbers, so those held by callers stay valid.
    for (const auto& [voice, running] : state.voices)
        backend->StartLoop(voice, *running.sound, running.volume, running.pitch);
    for (const auto& kept : state.prepared)
        if (std::shared_ptr<const SoundEffect> sound = kept.lock()) backend->Prepare(*sound);
}

AudioBackend* Audio::Backend() {
    return State().backend;
}

void Audio::Forget(const SoundEffect& sound) {
    // The entry in prepared needs no removal here: it expires with the sound, and the next Prepare
    // drops it.
    if (AudioBackend* backend = State().backend) backend->Forget(sound);
}

} // namespace engine
