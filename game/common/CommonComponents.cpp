/*
 * Hands the shared car components to the engine's component registry one after another, the
 * abstract steering base before the player's provider that derives from it.
 */
#include "game/common/CommonComponents.h"

#include "engine/core/Reflection.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"
#include "game/common/PlayerInputProvider.h"

void RegisterCommonComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<ColorHolder>();
    registry.Register<CarInputProviderBase>();
    registry.Register<PlayerInputProvider>();
    registry.Register<CharacterDeathEventTrigger>();
}
