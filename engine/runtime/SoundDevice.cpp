#include "engine/runtime/SoundDevice.h"

#include "engine/audio/Audio.h"

#ifdef TA_HAVE_MIXER
#include "engine/audio/MixerAudio.h"
#else
// Without SDL2_mixer the sound service has no backend: the trace alone shows what played.
namespace engine {
class MixerAudio {};
} // namespace engine
#endif

namespace engine {

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
#ifdef TA_HAVE_MIXER
    if (mixer_ && Audio::Backend() == mixer_.get()) Audio::SetBackend(nullptr);
#endif
}

void SoundDevice::Open() {
#ifdef TA_HAVE_MIXER
    mixer_ = MixerAudio::Open(headless_);
    if (mixer_) Audio::SetBackend(mixer_.get());
#endif
}

void SoundDevice::Start(bool headless, bool waitForPlayer) {
    headless_ = headless;
    waiting_ = waitForPlayer;
    if (!waiting_) Open();
}

void SoundDevice::OnPlayerInput() {
    if (!waiting_) return;
    waiting_ = false;
    Open();
}

} // namespace engine
