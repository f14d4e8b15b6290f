/*
 * Registers the four sound component types with the engine's shared registry; a new one needs its
 * include and a line here.
 */
#include "game/sounds/SoundsComponents.h"

#include "engine/core/Reflection.h"
#include "game/sounds/ChewSound.h"
#include "game/sounds/EngineHum.h"
#include "game/sounds/MatchSounds.h"
#include "game/sounds/TrailRiseSound.h"

void RegisterSoundsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<MatchSounds>();
    registry.Register<EngineHum>();
    registry.Register<TrailRiseSound>();
    registry.Register<ChewSound>();
}
