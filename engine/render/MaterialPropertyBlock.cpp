/*
 * Keeps overrides as small lists of name and value, searched from the front; setting a name
 * already present replaces its value, so names stay unique within each list.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
namespace {

// Works on const and mutable lists alike. The pointer goes into the vector, so adding an entry or
// clearing can invalidate it.
template <class List> auto* Find(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.name == name) return &entry;
    // The decltype operand is not evaluated, so an empty list is fine here.
    return static_cast<decltype(&list[0])>(nullptr);
}

} // namespace

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    colors_.clear();
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    if (auto* entry = Find(floats_, name))
        entry->value = value;
    else
        floats_.push_back({std::string(name), value});
}

void MaterialPropertyBlock::SetColor(std::string_view name, const Vec4& value) {
    if (auto* entry = Find(colors_, name))
        entry->value = value;
    else
        colors_.push_back({std::string(name), value});
}

const float* MaterialPropertyBlock::FindFloat(std::string_view name) const {
    const auto* entry = Find(floats_, name);
    return entry ? &entry->value : nullptr;
}

const Vec4* MaterialPropertyBlock::FindColor(std::string_view name) const {
    const auto* entry = Find(colors_, name);
    return entry ? &entry->value : nullptr;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    // An override of 0 and no override look the same here; FindFloat tells them apart.
    const float* value = FindFloat(name);
    return value ? *value : 0.0f;
}

Vec4 MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Vec4* value = FindColor(name);
    return value ? *value : Vec4(0.0f);
}

} // namespace engine
