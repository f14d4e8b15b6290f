#include "framework/ui/UiComponents.h"

#include "engine/core/Reflection.h"
#include "framework/ui/examples/UIDemoLoadingDisabler.h"
#include "framework/ui/loading/LoadingCanvasActivator.h"

namespace TolvaneFramework::UI {

void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<Runtime::Loading::LoadingCanvasActivator>("LoadingCanvasActivator");
    registry.Register<Examples::UIDemoLoadingDisabler>("UIDemoLoadingDisabler");
}

} // namespace TolvaneFramework::UI
