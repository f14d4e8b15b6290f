#pragma once
// A material: a shader name with named float and colour properties and a texture key. A shared
// definition asset, so a component that animates one takes a private copy with Clone().
// In data: {"type": "Material", "fields": {"shader": "UI/Curtain", "floats": {"_CircleRadius": 0},
//           "colors": {"_BaseColor": [1, 1, 1, 1]}, "texture": "Textures/Noise"}}
#include "engine/assets/DefinitionRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/PropertyMap.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material : public DefinitionAsset {
public:
    static void Describe(DefinitionBuilder<Material>& d);

    // True when the material has a float or colour property of that name.
    bool HasProperty(std::string_view name) const;
    // The float property; 0 with a warning when the material has none of that name.
    float GetFloat(std::string_view name) const;
    // Sets (or adds) the float property.
    void SetFloat(std::string_view name, float value);
    // The colour property; (0, 0, 0, 0) with a warning when the material has none of that name.
    Vec4 GetColor(std::string_view name) const;
    // Sets (or adds) the colour property.
    void SetColor(std::string_view name, const Vec4& value);
    // A private copy with the same shader, properties and texture; it has no key.
    std::shared_ptr<Material> Clone() const;
    // The key it was loaded by, or "(unnamed)" for a copy, for log lines.
    std::string DisplayName() const;

    std::string shader;
    PropertyMap<float> floats;
    PropertyMap<Vec4> colors;
    std::string texture;
};

} // namespace engine
