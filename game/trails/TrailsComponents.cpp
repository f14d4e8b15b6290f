/*
 * Enters both trail behaviours in the engine's one shared component registry, spawner first, then
 * segment.
 */
#include "game/trails/TrailsComponents.h"

#include "engine/core/Reflection.h"
#include "game/trails/TailPart.h"
#include "game/trails/TailSpawner.h"

void RegisterTrailsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TailSpawner>();
    registry.Register<TailPart>();
}
