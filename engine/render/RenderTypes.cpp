#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterEngineRenderTypes() {
    DefinitionRegistry::Instance().Register<Material>("Material");
    DefinitionRegistry::Instance().Register<AnimationCurve>("Curve");
    ComponentRegistry::Instance().Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Instance().Register<MeshRenderer>("MeshRenderer");
}

} // namespace engine
