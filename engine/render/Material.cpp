/*
 * Stores a material's properties in two separate maps, one for floats and one for colours, looked
 * up by name. Reading a missing property logs a warning and gives zero, while setting one adds it.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

void Material::Describe(DefinitionBuilder<Material>& d) {
    d.Field("shader", &Material::shader)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors)
        .Field("texture", &Material::texture);
}

bool Material::HasProperty(std::string_view name) const {
    // A name found only among the colours also counts, yet GetFloat on it still warns and returns
    // 0.
    return floats.find(name) != floats.end() || colors.find(name) != colors.end();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    if (it != floats.end()) return it->second;
    Log::Warning("Material '{}' has no float property '{}'; reading 0", DisplayName(), name);
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats.find(name);
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(name), value);
}

Vec4 Material::GetColor(std::string_view name) const {
    auto it = colors.find(name);
    if (it != colors.end()) return it->second;
    Log::Warning("Material '{}' has no colour property '{}'; reading (0, 0, 0, 0)", DisplayName(), name);
    return Vec4(0.0f);
}

void Material::SetColor(std::string_view name, const Vec4& value) {
    auto it = colors.find(name);
    if (it != colors.end())
        it->second = value;
    else
        colors.emplace(std::string(name), value);
}

std::shared_ptr<Material> Material::Clone() const {
    // Copied field by field so the key stays behind; a field added to the class must be added here
    // too.
    auto copy = std::make_shared<Material>();
    copy->shader = shader;
    copy->floats = floats;
    copy->colors = colors;
    copy->texture = texture;
    return copy;
}

std::string Material::DisplayName() const {
    return Key().empty() ? std::string("(unnamed)") : Key();
}

} // namespace engine
