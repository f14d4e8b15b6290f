#include "game/screens/ScreensComponents.h"

#include "engine/core/Reflection.h"
#include "game/screens/ActiveSetter.h"
#include "game/screens/CanvasActivator.h"
#include "game/screens/CanvasToggleOnGameplayState.h"
#include "game/screens/EndCanvasActivator.h"
#include "game/screens/GameStarter.h"
#include "game/screens/HapticToggler.h"
#include "game/screens/InfinitySignFollower.h"
#include "game/screens/SoundToggler.h"
#include "game/screens/UIPump.h"

void RegisterScreensComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TolvaneFramework::UI::Scripts::GameStarter>("GameStarter");
    registry.Register<TolvaneFramework::UI::Runtime::CanvasToggleOnGameplayState>(
        "CanvasToggleOnGameplayState");
    registry.Register<TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator>("EndCanvasActivator");
    registry.Register<TolvaneFramework::UI::Runtime::Settings::CanvasActivator>("CanvasActivator");
    registry.Register<TolvaneFramework::UI::Runtime::Settings::HapticToggler>("HapticToggler");
    registry.Register<TolvaneFramework::UI::Runtime::Settings::SoundToggler>("SoundToggler");
    registry.Register<TolvaneFramework::UI::Runtime::Tutorial::InfinitySignFollower>("InfinitySignFollower");
    registry.Register<UIPump>("UIPump");
    registry.Register<ActiveSetter>("ActiveSetter");
}
