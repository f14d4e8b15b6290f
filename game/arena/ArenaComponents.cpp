/*
 * Adds the two arena behaviours to the shared component registry; a further arena type needs its
 * own Register line here.
 */
#include "game/arena/ArenaComponents.h"

#include "engine/core/Reflection.h"
#include "game/arena/BoosterSpawnerOnGrid.h"
#include "game/arena/PlayGroundGenerator.h"

void RegisterArenaComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayGroundGenerator>();
    registry.Register<BoosterSpawnerOnGrid>();
}
