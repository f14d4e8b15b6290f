#pragma once
// The sound device through SDL2_mixer: one-shots on the mixer's channels, and looping voices on
// channels of their own, each voice resampled as it plays so its pitch can follow the game. Where no
// sound device can be opened it runs on SDL's dummy driver: everything is mixed and nothing is heard.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerAudio final : public AudioBackend {
public:
    // Opens the device (dummy: SDL's dummy driver from the start); nullptr with an error line when
    // not even the dummy driver opens.
    static std::unique_ptr<MixerAudio> Open(bool dummy);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // The name of SDL's driver in use ("dummy" where nothing is heard).
    const char* DriverName() const;

    void Play(const SoundEffect& sound, float volume) override;
    void StartLoop(SoundVoice voice, const SoundEffect& sound, float volume, float pitch) override;
    void SetLoop(SoundVoice voice, float volume, float pitch) override;
    void StopLoop(SoundVoice voice) override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    void Prepare(const SoundEffect& sound) override;
    void Forget(const SoundEffect& sound) override;

    // Read and written by the mixer's thread while the voice plays.
    struct LoopVoice;

private:
    MixerAudio() = default;
    Mix_Chunk* ChunkOf(const SoundEffect& sound);

    // A sound's samples in the mixer's own format, and the mixer's chunk that plays them in place.
    struct Chunk {
        Mix_Chunk* chunk = nullptr; // nullptr: the sound could not be converted
        std::vector<std::uint8_t> bytes;
    };

    int frequency_ = 0;
    int channels_ = 0;
    std::uint16_t format_ = 0;
    std::map<std::uint64_t, Chunk> chunks_; // by the sound's serial
    std::map<SoundVoice, std::unique_ptr<LoopVoice>> loops_;
    std::vector<std::uint8_t> silence_; // what a loop's channel plays under its voice
    Mix_Chunk* silentChunk_ = nullptr;
};

} // namespace engine
