#include "game/common/CommonComponents.h"

#include "engine/core/Reflection.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"
#include "game/common/PlayerInputProvider.h"

void RegisterCommonComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    (void)registry;
    registry.Register<ColorHolder>("ColorHolder");
    registry.Register<CarInputProviderBase>("CarInputProviderBase");
    registry.Register<PlayerInputProvider>("PlayerInputProvider");
    registry.Register<CharacterDeathEventTrigger>("CharacterDeathEventTrigger");
}
