/*
 * Reads the stored switch and hands its inverse to the audio service, since SetMuted takes true
 * for silence.
 */
#include "framework/core/save/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::Core::Runtime {

bool SoundSettings::IsSoundOn() {
    return engine::PreferenceStore::Current().GetInt(kSoundKey, 1) == 1;
}

void SoundSettings::ApplyStored() {
    engine::Audio::SetMuted(!IsSoundOn());
}

} // namespace TolvaneFramework::Core::Runtime
