/*
 * Enters the interface demo's component types in the engine's shared registry.
 */
#include "game/demo/DemoComponents.h"

#include "engine/core/Reflection.h"
#include "game/demo/DemoCoinRewardTrigger.h"
#include "game/demo/DemoEndCanvasSceneLoader.h"
#include "game/demo/PlayerDemoUIActionScheduler.h"
#include "game/demo/PlayerUIDemoMovement.h"
#include "game/demo/PlayerUIDemoWinner.h"

// The using-directive reaches the types in the Examples namespace; DemoCoinRewardTrigger is global
// and is found without it.
void RegisterDemoComponents() {
    using namespace TolvaneFramework::UI::Examples;
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerDemoUIActionScheduler>();
    registry.Register<PlayerUIDemoMovement>();
    registry.Register<PlayerUIDemoWinner>();
    registry.Register<DemoEndCanvasSceneLoader>();
    registry.Register<DemoCoinRewardTrigger>();
}
