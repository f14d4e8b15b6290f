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
    registry.Register<Runtime::Loading::LoadingCanvasActivator>("LoadingCanvasActivator");
    registry.Register<Examples::UIDemoLoadingDisabler>("UIDemoLoadingDisabler");
    registry.Register<Runtime::Settings::CanvasToggler>("CanvasToggler");
    registry.Register<Runtime::Settings::SettingsButton>("SettingsButton");
    registry.Register<Runtime::CanvasScaleHandler>("CanvasScaleHandler");
    registry.Register<Runtime::CPIHand>("CPIHand");
    registry.Register<Runtime::ClickSound>("ClickSound");
    registry.Register<Runtime::LevelShower::LevelShower>("LevelShower");
    registry.Register<Runtime::LevelShower::LevelProgressionVisualizer>("LevelProgressionVisualizer");
}

} // namespace TolvaneFramework::UI
