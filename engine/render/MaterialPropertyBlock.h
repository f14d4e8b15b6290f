#pragma once
// Per-renderer overrides of a material's float and colour properties (such as "_BaseColor"): what a
// renderer draws with in place of its material's values, the material itself never changing.
// Copying one block onto another of the same properties reuses its storage.
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MaterialPropertyBlock {
public:
    // True when it overrides nothing.
    bool IsEmpty() const { return floats_.empty() && colors_.empty(); }
    // Drops every override.
    void Clear();

    // Sets (or adds) a float override.
    void SetFloat(std::string_view name, float value);
    // Sets (or adds) a colour override.
    void SetColor(std::string_view name, const Vec4& value);
    // The float override of that name, or nullptr.
    const float* FindFloat(std::string_view name) const;
    // The colour override of that name, or nullptr.
    const Vec4* FindColor(std::string_view name) const;
    // The float override, 0 when there is none.
    float GetFloat(std::string_view name) const;
    // The colour override, (0, 0, 0, 0) when there is none.
    Vec4 GetColor(std::string_view name) const;

private:
    template <class V> struct Entry {
        std::string name;
        V value;
    };
    std::vector<Entry<float>> floats_;
    std::vector<Entry<Vec4>> colors_;
};

} // namespace engine
