/*
 * Keeps no mute flag: each call inverts what the audio service reports.
 */
#include "game/screens/SoundToggler.h"

#include "engine/audio/Audio.h"

namespace TolvaneFramework::UI::Runtime::Settings {

void SoundToggler::Toggle() {
    engine::Audio::SetMuted(!engine::Audio::IsMuted());
}

} // namespace TolvaneFramework::UI::Runtime::Settings
