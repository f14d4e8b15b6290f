#pragma once
// What every renderer has: one shared material per slot, and colours and floats changed per renderer
// through property blocks (renderer-wide, or per material slot), never on the shared materials.
// MeshRenderer and SkinnedMeshRenderer derive from it; data may name either as "Renderer".
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
public:
    static void Describe(TypeBuilder<Renderer>& t) { t.Field("materials", &Renderer::materials_); }

    // The shared material of every slot, in slot order.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The material of slot 0, or nullptr when there is none.
    std::shared_ptr<Material> SharedMaterial() const;
    std::size_t MaterialCount() const { return materials_.size(); }

    // Copies block in as the renderer-wide override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies block in as the override of one material slot; a slot the renderer lacks is an error line.
    void SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot);
    // Copies the renderer-wide override into block (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    // Copies the override of one slot into block (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& block, std::size_t slot) const;
    // True when the renderer carries any override, renderer-wide or per slot.
    bool HasPropertyBlock() const;

    // The colour the slot is drawn with: the slot's override, else the renderer-wide one, else the
    // slot's material; white when none of them has the property.
    Vec4 EffectiveColor(std::string_view name, std::size_t slot = 0) const;
    // The float the slot is drawn with, in the same order; 0 when none of them has the property.
    float EffectiveFloat(std::string_view name, std::size_t slot = 0) const;
    // The same, with `fallback` when none of them has the property.
    float EffectiveFloat(std::string_view name, std::size_t slot, float fallback) const;

protected:
    Renderer() = default;
    // The concrete type's name, for log lines.
    virtual const char* TypeName() const = 0;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    MaterialPropertyBlock rendererBlock_;
    std::vector<MaterialPropertyBlock> slotBlocks_; // grows to the highest slot given one
};

} // namespace engine
