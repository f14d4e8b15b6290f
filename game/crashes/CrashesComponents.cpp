#include "game/crashes/CrashesComponents.h"

#include "engine/core/Reflection.h"
#include "game/crashes/CharacterDeathListener.h"
#include "game/crashes/GroundDetector.h"
#include "game/crashes/WallHitDetector.h"

void RegisterCrashesComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<WallHitDetector>("WallHitDetector");
    registry.Register<GroundDetector>("GroundDetector");
    registry.Register<CharacterDeathListener>("CharacterDeathListener");
}
