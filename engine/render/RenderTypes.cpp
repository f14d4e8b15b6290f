#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void RegisterEngineRenderTypes() {
    DefinitionRegistry::Instance().Register<Material>("Material");
    DefinitionRegistry::Instance().Register<AnimationCurve>("Curve");
    ComponentRegistry::Instance().Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Instance().Register<Renderer>("Renderer");
    ComponentRegistry::Instance().Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Instance().Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Instance().Register<Camera>("Camera");
    ComponentRegistry::Instance().Register<Light>("Light");
    ComponentRegistry::Instance().Register<BlobShadow>("BlobShadow");
    ComponentRegistry::Instance().Register<ParticleSystem>("ParticleSystem");
}

} // namespace engine
