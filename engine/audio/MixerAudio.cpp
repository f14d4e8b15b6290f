#include "engine/audio/MixerAudio.h"

#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr int kFrequency = SoundEffect::kSampleRate;
constexpr int kOutputChannels = 2;
// Frames per mix: about 23 ms at 44.1 kHz, short enough that a crash is heard with its frame.
constexpr int kChunkFrames = 1024;
constexpr int kMixChannels = 16;
// The first channels are kept for looping voices; one-shots take the rest.
constexpr int kLoopChannels = 4;
constexpr int kSilenceFrames = 1024;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Opens SDL's sound and the mixer on the driver chosen; false with SDL's reason kept.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

struct MixerAudio::LoopVoice {
    std::vector<std::int16_t> samples; // its own copy: the sound may go while the mixer still reads
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    double position = 0.0; // in samples; the mixer's thread alone moves it
    double step = 1.0;     // samples of the sound per output frame at pitch 1
    int outputChannels = kOutputChannels;
    int channel = -1;
};

namespace {

// Runs on the mixer's thread in place of the channel's (silent) chunk: the voice's samples, resampled
// at its pitch, into every output channel.
void MixLoopVoice(int, void* stream, int bytes, void* data) {
    auto& voice = *static_cast<MixerAudio::LoopVoice*>(data);
    auto* out = static_cast<std::int16_t*>(stream);
    const std::size_t count = voice.samples.size();
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / voice.outputChannels;
    if (count == 0) return;
    const float volume = voice.volume.load(std::memory_order_relaxed);
    const double step = voice.step * voice.pitch.load(std::memory_order_relaxed);
    for (int frame = 0; frame < frames; ++frame) {
        const auto index = static_cast<std::size_t>(voice.position);
        const double fraction = voice.position - static_cast<double>(index);
        const double a = voice.samples[index], b = voice.samples[(index + 1) % count];
        const auto value = static_cast<std::int16_t>((a + (b - a) * fraction) * volume);
        for (int c = 0; c < voice.outputChannels; ++c)
            out[frame * voice.outputChannels + c] = value;
        voice.position += step;
        while (voice.position >= static_cast<double>(count))
            voice.position -= static_cast<double>(count);
    }
}

} // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(bool dummy) {
    const char* previousDriver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string restore = previousDriver ? previousDriver : "";
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = OpenMixer();
    if (!opened && !dummy) {
        Log::Info("Audio: no sound device ({}); sounds are mixed on SDL's dummy driver, unheard",
                  SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = OpenMixer();
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, restore.empty() ? nullptr : restore.c_str(),
                            SDL_HINT_OVERRIDE);
    if (!opened) {
        Log::Error("Audio: the mixer does not open even on SDL's dummy driver ({}); no sound",
                   SDL_GetError());
        return nullptr;
    }

    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Uint16 format = 0;
    Mix_QuerySpec(&audio->frequency_, &format, &audio->channels_);
    audio->format_ = format;
    if (format != AUDIO_S16SYS || audio->frequency_ <= 0 || audio->channels_ <= 0)
        Log::Warning("Audio: the mixer runs at {} Hz, {} channels, format {:#x}; looping sounds stay silent",
                     audio->frequency_, audio->channels_, format);
    Mix_AllocateChannels(kMixChannels);
    Mix_ReserveChannels(kLoopChannels);
    audio->silence_.assign(static_cast<std::size_t>(kSilenceFrames) * sizeof(std::int16_t) *
                               static_cast<std::size_t>(std::max(1, audio->channels_)),
                           0);
    audio->silentChunk_ =
        Mix_QuickLoad_RAW(audio->silence_.data(), static_cast<Uint32>(audio->silence_.size()));
    // Headless runs ask for the dummy driver every time; only a device worth naming is logged.
    if (!dummy)
        Log::Info("Audio: SDL2_mixer on the {} driver, {} Hz, {} channels", audio->DriverName(),
                  audio->frequency_, audio->channels_);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [voice, loop] : loops_)
        Mix_UnregisterAllEffects(loop->channel);
    loops_.clear();
    for (auto& [serial, chunk] : chunks_)
        if (chunk.chunk) Mix_FreeChunk(chunk.chunk);
    chunks_.clear();
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* MixerAudio::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "no";
}

// The samples are converted to the mixer's format here, once per sound, by SDL's own converter, and the
// mixer plays them in place: no sound file is made or read, so none of the mixer's decoders is needed.
Mix_Chunk* MixerAudio::ChunkOf(const SoundEffect& sound) {
    auto found = chunks_.find(sound.Serial());
    if (found != chunks_.end()) return found->second.chunk;
    Chunk& made = chunks_[sound.Serial()]; // a failure is kept too, so it is reported once
    const std::vector<std::int16_t>& samples = sound.Samples();
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, SoundEffect::kSampleRate, format_,
                          static_cast<Uint8>(std::max(1, channels_)), frequency_) < 0) {
        Log::Error("Audio: sound {} cannot be converted for the mixer ({})", sound.Name(), SDL_GetError());
        return nullptr;
    }
    convert.len = static_cast<int>(samples.size() * sizeof(std::int16_t));
    made.bytes.resize(static_cast<std::size_t>(convert.len) *
                      static_cast<std::size_t>(std::max(1, convert.len_mult)));
    std::memcpy(made.bytes.data(), samples.data(), samples.size() * sizeof(std::int16_t));
    convert.buf = made.bytes.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        Log::Error("Audio: sound {} cannot be converted for the mixer ({})", sound.Name(), SDL_GetError());
        return nullptr;
    }
    made.bytes.resize(static_cast<std::size_t>(convert.needed ? convert.len_cvt : convert.len));
    made.chunk = Mix_QuickLoad_RAW(made.bytes.data(), static_cast<Uint32>(made.bytes.size()));
    if (!made.chunk)
        Log::Error("Audio: sound {} cannot be loaded into the mixer ({})", sound.Name(), Mix_GetError());
    return made.chunk;
}

void MixerAudio::Prepare(const SoundEffect& sound) {
    // A loop is played from the samples themselves; a one-shot from its chunk.
    if (sound.loop)
        sound.Samples();
    else
        ChunkOf(sound);
}

void MixerAudio::Play(const SoundEffect& sound, float volume) {
    Mix_Chunk* chunk = ChunkOf(sound);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume)); // -1: every channel is busy; it is dropped
}

void MixerAudio::StartLoop(SoundVoice voice, const SoundEffect& sound, float volume, float pitch) {
    StopLoop(voice);
    int channel = -1;
    for (int c = 0; c < kLoopChannels && channel < 0; ++c) {
        bool taken = false;
        for (const auto& [other, loop] : loops_)
            taken = taken || loop->channel == c;
        if (!taken) channel = c;
    }
    if (channel < 0) {
        Log::Warning("Audio: more than {} looping sounds at once; {} stays silent", kLoopChannels,
                     sound.Name());
        return;
    }
    auto loop = std::make_unique<LoopVoice>();
    loop->samples = sound.Samples();
    loop->volume = volume;
    loop->pitch = pitch;
    loop->step = static_cast<double>(SoundEffect::kSampleRate) / std::max(1, frequency_);
    loop->outputChannels = std::max(1, channels_);
    loop->channel = channel;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (Mix_RegisterEffect(channel, &MixLoopVoice, nullptr, loop.get()) == 0 ||
        Mix_PlayChannel(channel, silentChunk_, -1) < 0) {
        Log::Error("Audio: looping sound {} does not start ({})", sound.Name(), Mix_GetError());
        Mix_UnregisterAllEffects(channel);
        return;
    }
    loops_[voice] = std::move(loop);
}

void MixerAudio::SetLoop(SoundVoice voice, float volume, float pitch) {
    auto found = loops_.find(voice);
    if (found == loops_.end()) return;
    found->second->volume = volume;
    found->second->pitch = pitch;
}

void MixerAudio::StopLoop(SoundVoice voice) {
    auto found = loops_.find(voice);
    if (found == loops_.end()) return;
    // Both take the mixer's lock, so the voice is no longer read once they return.
    Mix_HaltChannel(found->second->channel);
    Mix_UnregisterAllEffects(found->second->channel);
    loops_.erase(found);
}

void MixerAudio::SetMuted(bool muted) {
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void MixerAudio::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void MixerAudio::Forget(const SoundEffect& sound) {
    auto found = chunks_.find(sound.Serial());
    if (found == chunks_.end()) return;
    if (found->second.chunk) Mix_FreeChunk(found->second.chunk); // halts the channels playing it first
    chunks_.erase(found);
}

} // namespace engine
