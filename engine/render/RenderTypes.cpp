/*
 * Enters the rendering types in two registries: Material and AnimationCurve as definitions, the
 * other eight as components. A type belongs in the one that matches how data uses it, as an asset
 * or as a part of an object.
 */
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
    DefinitionRegistry::Instance().Register<Material>();
    DefinitionRegistry::Instance().Register<AnimationCurve>();
    ComponentRegistry::Instance().Register<MeshFilter>();
    // Renderer is abstract, as its TypeName is pure virtual, so only its derived classes can be
    // instantiated.
    ComponentRegistry::Instance().Register<Renderer>();
    ComponentRegistry::Instance().Register<MeshRenderer>();
    ComponentRegistry::Instance().Register<SkinnedMeshRenderer>();
    ComponentRegistry::Instance().Register<Camera>();
    ComponentRegistry::Instance().Register<Light>();
    ComponentRegistry::Instance().Register<BlobShadow>();
    ComponentRegistry::Instance().Register<ParticleSystem>();
}

} // namespace engine
