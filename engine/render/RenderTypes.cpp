#include "engine/render/RenderTypes.h"

#include "engine/render/Material.h"

namespace engine {

void RegisterEngineRenderTypes() {
    DefinitionRegistry::Instance().Register<Material>("Material");
}

} // namespace engine
