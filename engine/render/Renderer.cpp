#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    rendererBlock_ = block;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot) {
    if (slot >= materials_.size()) {
        Log::Error("MeshRenderer on '{}': no material slot {} (it has {}); the property block is ignored",
                   gameObject().Name(), slot, materials_.size());
        return;
    }
    if (slot >= slotBlocks_.size()) slotBlocks_.resize(slot + 1);
    slotBlocks_[slot] = block;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    block = rendererBlock_;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block, std::size_t slot) const {
    if (slot < slotBlocks_.size())
        block = slotBlocks_[slot];
    else
        block.Clear();
}

bool MeshRenderer::HasPropertyBlock() const {
    if (!rendererBlock_.IsEmpty()) return true;
    for (const MaterialPropertyBlock& block : slotBlocks_)
        if (!block.IsEmpty()) return true;
    return false;
}

Vec4 MeshRenderer::EffectiveColor(std::string_view name, std::size_t slot) const {
    if (slot < slotBlocks_.size())
        if (const Vec4* value = slotBlocks_[slot].FindColor(name)) return *value;
    if (const Vec4* value = rendererBlock_.FindColor(name)) return *value;
    if (slot < materials_.size() && materials_[slot]) {
        const PropertyMap<Vec4>& colors = materials_[slot]->colors;
        if (auto it = colors.find(name); it != colors.end()) return it->second;
    }
    return Vec4(1.0f);
}

float MeshRenderer::EffectiveFloat(std::string_view name, std::size_t slot) const {
    if (slot < slotBlocks_.size())
        if (const float* value = slotBlocks_[slot].FindFloat(name)) return *value;
    if (const float* value = rendererBlock_.FindFloat(name)) return *value;
    if (slot < materials_.size() && materials_[slot]) {
        const PropertyMap<float>& floats = materials_[slot]->floats;
        if (auto it = floats.find(name); it != floats.end()) return it->second;
    }
    return 0.0f;
}

} // namespace engine
