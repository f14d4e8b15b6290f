#include "framework/core/CoreRuntimeComponents.h"

#include "engine/core/Reflection.h"
#include "framework/core/actions/ActionSchedulerBase.h"
#include "framework/core/delayers/DelayerBase.h"
#include "framework/core/delayers/SimpleDelayer.h"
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
}

} // namespace TolvaneFramework::Core
