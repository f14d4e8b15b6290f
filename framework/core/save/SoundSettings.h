#pragma once
// The persisted sound switch, "Settings/Sound": 1 (or nothing stored) is on, any other number off. The
// settings panel's sound button writes it; the application applies it to the sound service at start.
namespace TolvaneFramework::Core::Runtime {

class SoundSettings {
public:
    SoundSettings() = delete;

    static constexpr const char* kSoundKey = "Settings/Sound";

    static bool IsSoundOn();
    // Mutes or unmutes the sound service as stored.
    static void ApplyStored();
};

} // namespace TolvaneFramework::Core::Runtime
