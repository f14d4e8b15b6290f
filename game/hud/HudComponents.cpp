/*
 * Adds the off-screen arrows, the rivals' counter and the first-run hint to the shared component
 * registry in one call.
 */
#include "game/hud/HudComponents.h"

#include "engine/core/Reflection.h"
#include "game/hud/CarsLeftCounter.h"
#include "game/hud/FirstRunHint.h"
#include "game/hud/OffScreenIndicators.h"

void RegisterHudComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<OffScreenIndicators>();
    registry.Register<CarsLeftCounter>();
    registry.Register<FirstRunHint>();
}
