#pragma once
// One renderer of a car and the material slots of it that MeshColorSetter paints.
// In data: {"Renderer": {"ref": 5, "component": "Renderer"}, "MaterialIndices": [0, 2]}
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

#include <vector>

struct MeshColorChangeData {
    engine::Weak<engine::Renderer> Renderer; // a mesh or skinned renderer
    std::vector<int> MaterialIndices;
};

template <> struct engine::FieldTraits<MeshColorChangeData> {
    static void Copy(MeshColorChangeData& target, const MeshColorChangeData& source, const CloneMap& map);
    static bool Read(MeshColorChangeData& target, const FieldValue& value, FieldReader& reader);
};
