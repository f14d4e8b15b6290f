#include "game/screens/ScreensComponents.h"

#include "engine/core/Reflection.h"
#include "game/screens/CanvasToggleOnGameplayState.h"
#include "game/screens/GameStarter.h"

void RegisterScreensComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TolvaneFramework::UI::Scripts::GameStarter>("GameStarter");
    registry.Register<TolvaneFramework::UI::Runtime::CanvasToggleOnGameplayState>(
        "CanvasToggleOnGameplayState");
}
