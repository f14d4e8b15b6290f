/*
 * Stores a renderer's materials and property blocks and resolves what a slot is drawn with.
 * Setters copy blocks in and getters copy them out, so editing a fetched block changes nothing
 * until it is set again. The lookups search per property, from the slot's block through the
 * renderer-wide one to the material.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Slot blocks stay in place when the materials change, even those for slots the new list lacks.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    rendererBlock_ = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot) {
    if (slot >= materials_.size()) {
        Log::Error("{} on '{}': no material slot {} (it has {}); the property block is ignored", TypeName(),
                   gameObject().Name(), slot, materials_.size());
        return;
    }
    // Giving slot 2 the first block makes three entries; those for slots 0 and 1 are empty and
    // override nothing.
    if (slot >= slotBlocks_.size()) slotBlocks_.resize(slot + 1);
    slotBlocks_[slot] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    block = rendererBlock_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, std::size_t slot) const {
    if (slot < slotBlocks_.size())
        block = slotBlocks_[slot];
    else
        block.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!rendererBlock_.IsEmpty()) return true;
    // Entries that only fill gaps below a higher slot are empty, so they do not count.
    for (const MaterialPropertyBlock& block : slotBlocks_)
        if (!block.IsEmpty()) return true;
    return false;
}

Vec4 Renderer::EffectiveColor(std::string_view name, std::size_t slot) const {
    // A slot block without this property does not hide the renderer-wide value; the search just
    // goes on. A null material is skipped in the same way.
    if (slot < slotBlocks_.size())
        if (const Vec4* value = slotBlocks_[slot].FindColor(name)) return *value;
    if (const Vec4* value = rendererBlock_.FindColor(name)) return *value;
    if (slot < materials_.size() && materials_[slot]) {
        const PropertyMap<Vec4>& colors = materials_[slot]->colors;
        if (auto it = colors.find(name); it != colors.end()) return it->second;
    }
    return Vec4(1.0f);
}

float Renderer::EffectiveFloat(std::string_view name, std::size_t slot) const {
    return EffectiveFloat(name, slot, 0.0f);
}

float Renderer::EffectiveFloat(std::string_view name, std::size_t slot, float fallback) const {
    if (slot < slotBlocks_.size())
        if (const float* value = slotBlocks_[slot].FindFloat(name)) return *value;
    if (const float* value = rendererBlock_.FindFloat(name)) return *value;
    if (slot < materials_.size() && materials_[slot]) {
        const PropertyMap<float>& floats = materials_[slot]->floats;
        if (auto it = floats.find(name); it != floats.end()) return it->second;
    }
    return fallback;
}

} // namespace engine
