#include "framework/core/CoreRuntimeComponents.h"

#include "engine/core/Reflection.h"
#include "framework/core/actions/ActionSchedulerBase.h"
#include "framework/core/boot/FirstSceneRequester.h"
#include "framework/core/boot/Initializer.h"
#include "framework/core/boot/RenderingSetter.h"
#include "framework/core/delayers/DelayerBase.h"
#include "framework/core/delayers/SimpleDelayer.h"
#include "framework/core/scenes/SceneLoader.h"
#include "framework/core/scenes/SceneRequester.h"
#include "framework/core/states/GameplayStateListenerBase.h"
#include "framework/core/states/GameplayStateSetter.h"

namespace TolvaneFramework::Core {

void RegisterCoreRuntimeComponents() {
    using namespace Runtime::States::Gameplay;
    using namespace Runtime::Delayers;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameplayStateSetter>("GameplayStateSetter");
    registry.Register<GameplayStateListenerBase>("GameplayStateListenerBase");
    registry.Register<DelayerBase>("DelayerBase");
    registry.Register<SimpleDelayer>("SimpleDelayer");
    registry.Register<Actions::ActionSchedulerBase>("ActionSchedulerBase");
    registry.Register<SceneManagement::SceneLoader>("SceneLoader");
    registry.Register<SceneManagement::SceneRequester>("SceneRequester");
    registry.Register<Core::Initializer>("Initializer");
    registry.Register<Core::RenderingSetter>("RenderingSetter");
    registry.Register<Core::Utility::FirstSceneRequester>("FirstSceneRequester");
}

} // namespace TolvaneFramework::Core
