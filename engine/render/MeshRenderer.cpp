/*
 * Keeps the renderer in an EnabledList while it is enabled; the destructor removes it as well.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledList.h"

namespace engine {

void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    EnabledList<MeshRenderer>::Remove(this);
}
MeshRenderer::~MeshRenderer() {
    EnabledList<MeshRenderer>::Remove(this);
}

} // namespace engine
