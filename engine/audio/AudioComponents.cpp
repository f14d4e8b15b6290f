/*
 * Makes SoundEffect known to the definition registry through one call.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/SoundEffect.h"

namespace engine {

void RegisterAudioTypes() {
    DefinitionRegistry::Instance().Register<SoundEffect>();
}

} // namespace engine
