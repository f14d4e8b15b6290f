/*
 * Enters the crash components in the engine's shared registry, from the two death sources to the
 * effects that answer them.
 */
#include "game/crashes/CrashesComponents.h"

#include "engine/core/Reflection.h"
#include "game/crashes/CharacterDeathListener.h"
#include "game/crashes/ColorChangerOnCarHit.h"
#include "game/crashes/GroundDetector.h"
#include "game/crashes/ParticleSpawnerOnCarHit.h"
#include "game/crashes/ParticleSpawnerOnCharacterHit.h"
#include "game/crashes/RotatorOnCarHit.h"
#include "game/crashes/WallHitDetector.h"

// Each type supplies its own static Describe for its data fields, so a new crash component needs
// only its include and a line here.
void RegisterCrashesComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<WallHitDetector>();
    registry.Register<GroundDetector>();
    registry.Register<CharacterDeathListener>();
    registry.Register<ColorChangerOnCarHit>();
    registry.Register<RotatorOnCarHit>();
    registry.Register<ParticleSpawnerOnCarHit>();
    registry.Register<ParticleSpawnerOnCharacterHit>();
}
