/*
 * Enters the UI component types in the engine's shared component registry, one call per type. A
 * new component in this list needs both its include above and a Register line below.
 */
#include "framework/ui/UiComponents.h"

#include "engine/core/Reflection.h"
#include "framework/ui/CPIHand.h"
#include "framework/ui/CanvasScaleHandler.h"
#include "framework/ui/buttons/ClickSound.h"
#include "framework/ui/examples/UIDemoLoadingDisabler.h"
#include "framework/ui/levels/LevelProgressionVisualizer.h"
#include "framework/ui/levels/LevelShower.h"
#include "framework/ui/loading/LoadingCanvasActivator.h"
#include "framework/ui/settings/CanvasToggler.h"
#include "framework/ui/settings/SettingsButton.h"

namespace TolvaneFramework::UI {

void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<Runtime::Loading::LoadingCanvasActivator>();
    registry.Register<Examples::UIDemoLoadingDisabler>();
    registry.Register<Runtime::Settings::CanvasToggler>();
    registry.Register<Runtime::Settings::SettingsButton>();
    registry.Register<Runtime::CanvasScaleHandler>();
    registry.Register<Runtime::CPIHand>();
    registry.Register<Runtime::ClickSound>();
    // The first LevelShower after Runtime is a namespace and the second the class inside it; the
    // visualizer on the next line lives in that same namespace.
    registry.Register<Runtime::LevelShower::LevelShower>();
    registry.Register<Runtime::LevelShower::LevelProgressionVisualizer>();
}

} // namespace TolvaneFramework::UI
