/*
 * Fills the type registries by calling the libraries' registration functions in three blocks:
 * engine, framework, game. It names no type itself and keeps no state. The order follows the way
 * the layers build on each other: the framework's buttons use engine components, and the game's
 * PlayGroundGenerator uses the framework's LevelSave.
 */
#include "game/TypeRegistration.h"

#include "engine/audio/AudioComponents.h"
#include "engine/camera/EngineCameraComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EngineUiComponents.h"
#include "framework/core/CoreRuntimeComponents.h"
#include "framework/economy/EconomyComponents.h"
#include "framework/ui/UiComponents.h"
#include "game/arena/ArenaComponents.h"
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

// One line per library. A new library adds its line here; a new type adds one line to its
// library's registration function.
void RegisterAllTypes() {
    engine::RegisterEngineRenderTypes();
    engine::RegisterEngineUiComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioTypes();
    engine::RegisterEngineCameraComponents();

    // The framework block comes after the engine block, whose behaviours and interface types its
    // own classes use.
    TolvaneFramework::Core::RegisterCoreRuntimeComponents();
    TolvaneFramework::UI::RegisterUiComponents();
    TolvaneFramework::Economy::RegisterEconomyComponents();

    RegisterCommonComponents();
    // Brings in PlayGroundGenerator and BoosterSpawnerOnGrid, the two types that
    // RegisterGameComponents registers directly.
    RegisterArenaComponents();
    RegisterCarsComponents();
    RegisterTrailsComponents();
    RegisterCrashesComponents();
    RegisterConsumablesComponents();
    RegisterDressingComponents();
    RegisterCameraComponents();
    RegisterScreensComponents();
    RegisterHudComponents();
    RegisterSoundsComponents();
    RegisterDemoComponents();
}
