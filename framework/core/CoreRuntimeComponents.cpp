#include "framework/core/CoreRuntimeComponents.h"

#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStateListenerBase.h"
#include "framework/core/states/GameplayStateSetter.h"

namespace TolvaneFramework::Core {

void RegisterCoreRuntimeComponents() {
    using namespace Runtime::States::Gameplay;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameplayStateSetter>("GameplayStateSetter");
    registry.Register<GameplayStateListenerBase>("GameplayStateListenerBase");
}

} // namespace TolvaneFramework::Core
