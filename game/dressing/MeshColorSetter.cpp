/*
 * Walks the listed renderers and their slots once, in Awake, and tints each slot through a
 * property block that is reused from slot to slot. Entries that cannot be used are logged and
 * passed over, so the rest still get their colour.
 */
#include "game/dressing/MeshColorSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/common/ColorHolder.h"

namespace {
constexpr const char* kBaseColor = "_BaseColor";
}

void MeshColorSetter::Awake() {
    const ColorHolder* holder = GetComponentInParent<ColorHolder>();
    if (!holder) return;
    for (std::size_t entry = 0; entry < colorChangeDatas.size(); ++entry) {
        const MeshColorChangeData& data = colorChangeDatas[entry];
        engine::Renderer* renderer = data.Renderer.Get();
        if (!renderer) {
            engine::Log::Warning("MeshColorSetter on '{}': entry {} names no renderer; skipped",
                                 gameObject().Name(), entry);
            continue;
        }
        for (int index : data.MaterialIndices) {
            // Must come before the cast, which would turn -1 into a huge slot number.
            if (index < 0) {
                engine::Log::Warning("MeshColorSetter on '{}': entry {} names material {}; skipped",
                                     gameObject().Name(), entry, index);
                continue;
            }
            const auto slot = static_cast<std::size_t>(index);
            // Fetched first so that the slot's other overrides are written back along with the
            // colour.
            renderer->GetPropertyBlock(propertyBlock_, slot);
            propertyBlock_.SetColor(kBaseColor, holder->color);
            renderer->SetPropertyBlock(propertyBlock_, slot);
        }
    }
}
