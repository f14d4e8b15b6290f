#include "engine/ui/EngineUiComponents.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"

namespace engine {

void RegisterEngineUiComponents() {
    RegisterEngineRenderTypes();
    ComponentRegistry::Instance().Register<Image>("Image");
}

} // namespace engine
