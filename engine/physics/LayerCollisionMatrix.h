#pragma once
// Which of the 32 layers collide with which: a symmetric table, all pairs on
// by default. Read from data as {"ignore": [[a, b], ...]}.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { masks_.fill(~0u); }

    bool Collides(int a, int b) const {
        return IsLayer(a) && IsLayer(b) && (masks_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
    }
    // The layers that layer collides with, as a bit mask.
    std::uint32_t MaskOf(int layer) const {
        return IsLayer(layer) ? masks_[static_cast<std::size_t>(layer)] : 0u;
    }
    // Sets both directions; a layer outside 0 to 31 is logged and ignored.
    void SetCollides(int a, int b, bool collide);
    // Applies the pairs listed under "ignore"; bad entries are logged (naming where) and skipped.
    bool Read(const nlohmann::json& data, std::string_view where);

    bool operator==(const LayerCollisionMatrix&) const = default;

    static bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<std::uint32_t, kLayerCount> masks_;
};

} // namespace engine
