/*
 * Registers the ten screen component types with the engine's shared registry in a single call.
 * Only types are handed over; no component is created here.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/core/Reflection.h"
#include "game/screens/ActiveSetter.h"
#include "game/screens/CanvasActivator.h"
#include "game/screens/CanvasToggleOnGameplayState.h"
#include "game/screens/EndCanvasActivator.h"
#include "game/screens/GameStarter.h"
#include "game/screens/GamepadMenu.h"
#include "game/screens/HapticToggler.h"
#include "game/screens/InfinitySignFollower.h"
#include "game/screens/SoundToggler.h"
#include "game/screens/UIPump.h"

// A new screen component needs its header included above and its own line here. The calls take no
// arguments, so the template argument alone says which type is meant.
void RegisterScreensComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TolvaneFramework::UI::Scripts::GameStarter>();
    registry.Register<TolvaneFramework::UI::Runtime::CanvasToggleOnGameplayState>();
    registry.Register<TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator>();
    registry.Register<TolvaneFramework::UI::Runtime::Settings::CanvasActivator>();
    registry.Register<TolvaneFramework::UI::Runtime::Settings::GamepadMenu>();
    registry.Register<TolvaneFramework::UI::Runtime::Settings::HapticToggler>();
    registry.Register<TolvaneFramework::UI::Runtime::Settings::SoundToggler>();
    registry.Register<TolvaneFramework::UI::Runtime::Tutorial::InfinitySignFollower>();
    // These last two types live in the global namespace, hence no qualification.
    registry.Register<UIPump>();
    registry.Register<ActiveSetter>();
}
