#pragma once
namespace engine {
// Registers the sound's definition type ("SoundEffect").
void RegisterAudioTypes();
} // namespace engine
