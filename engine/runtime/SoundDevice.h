#pragma once
// The run's sound device: the mixer behind the sound service, opened on the machine's sound device in
// a window and on SDL's dummy driver in a headless run (nothing is heard; the trace shows what played).
// In the page it opens on the first touch or key, as browsers let a page start sound only then.
#include <memory>

namespace engine {

class MixerAudio;

class SoundDevice {
public:
    SoundDevice();
    // Detaches the mixer from the sound service and closes it.
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens at once, or (waitForPlayer) at the first OnPlayerInput.
    void Start(bool headless, bool waitForPlayer);
    // A touch, click or key of the player.
    void OnPlayerInput();

private:
    void Open();

    bool headless_ = true;
    bool waiting_ = false;
    std::unique_ptr<MixerAudio> mixer_;
};

} // namespace engine
