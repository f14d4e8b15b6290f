/*
 * Registers the game layer's component types: the two arena types directly, the rest through their
 * groups' own functions. Engine and framework types are not covered, so data naming those needs
 * them registered elsewhere.
 */
#include "game/GameComponents.h"

#include "engine/core/Reflection.h"
#include "game/arena/BoosterSpawnerOnGrid.h"
#include "game/arena/PlayGroundGenerator.h"
#include "game/camera/CameraComponents.h"
#include "game/cars/CarsComponents.h"
#include "game/common/CommonComponents.h"
#include "game/consumables/ConsumablesComponents.h"
#include "game/crashes/CrashesComponents.h"
#include "game/demo/DemoComponents.h"
#include "game/dressing/DressingComponents.h"
#include "game/hud/HudComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/sounds/SoundsComponents.h"
#include "game/trails/TrailsComponents.h"

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // RegisterArenaComponents lists the same two types; an arena type added there is not picked up
    // here unless it gets a line in this function too.
    registry.Register<PlayGroundGenerator>();
    registry.Register<BoosterSpawnerOnGrid>();
    RegisterCommonComponents();
    RegisterCarsComponents();
    RegisterTrailsComponents();
    RegisterCrashesComponents();
    RegisterScreensComponents();
    RegisterDemoComponents();
    RegisterConsumablesComponents();
    RegisterCameraComponents();
    RegisterDressingComponents();
    RegisterSoundsComponents();
    RegisterHudComponents();
}
