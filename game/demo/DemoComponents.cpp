#include "game/demo/DemoComponents.h"

#include "engine/core/Reflection.h"
#include "game/demo/DemoCoinRewardTrigger.h"
#include "game/demo/DemoEndCanvasSceneLoader.h"
#include "game/demo/PlayerDemoUIActionScheduler.h"
#include "game/demo/PlayerUIDemoMovement.h"
#include "game/demo/PlayerUIDemoWinner.h"

void RegisterDemoComponents() {
    using namespace TolvaneFramework::UI::Examples;
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerDemoUIActionScheduler>("PlayerDemoUIActionScheduler");
    registry.Register<PlayerUIDemoMovement>("PlayerUIDemoMovement");
    registry.Register<PlayerUIDemoWinner>("PlayerUIDemoWinner");
    registry.Register<DemoEndCanvasSceneLoader>("DemoEndCanvasSceneLoader");
    registry.Register<DemoCoinRewardTrigger>("DemoCoinRewardTrigger");
}
