/*
 * Hands the core component types to the engine's one component registry in a single call. The
 * types come from several nested namespaces, so some are named bare through the using directives
 * and the others by a partly qualified name.
 */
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
    registry.Register<GameplayStateSetter>();
    registry.Register<GameplayStateListenerBase>();
    registry.Register<DelayerBase>();
    // Its Describe inherits the description of DelayerBase, registered just above.
    registry.Register<SimpleDelayer>();
    registry.Register<Actions::ActionSchedulerBase>();
    registry.Register<SceneManagement::SceneLoader>();
    registry.Register<SceneManagement::SceneRequester>();
    // Inside TolvaneFramework::Core the name Core finds the nested namespace first, so this is
    // TolvaneFramework::Core::Core::Initializer.
    registry.Register<Core::Initializer>();
    registry.Register<Core::RenderingSetter>();
    registry.Register<Core::Utility::FirstSceneRequester>();
}

} // namespace TolvaneFramework::Core
