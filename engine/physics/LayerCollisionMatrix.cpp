/*
 * Edits the symmetric layer table, one 32-bit mask per layer, directly or from JSON. Read checks
 * each entry and passes good pairs to SetCollides, which keeps both directions equal.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (!IsLayer(a) || !IsLayer(b)) {
        Log::Error("Layer collision matrix: layers {} and {} must lie in 0 to 31; left as they were", a, b);
        return;
    }
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (collide) {
        // Both rows change together: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5. The
        // unsigned 1u keeps the shift valid for layer 31.
        masks_[ua] |= 1u << b;
        masks_[ub] |= 1u << a;
    } else {
        masks_[ua] &= ~(1u << b);
        masks_[ub] &= ~(1u << a);
    }
}

// Only switches pairs off, on top of the current table. False can still mean that good entries
// were applied; an empty list gives true.
bool LayerCollisionMatrix::Read(const nlohmann::json& data, std::string_view where) {
    if (!data.is_object() || !data.contains("ignore")) {
        Log::Error("Layer collision matrix in {}: expected an object with \"ignore\"", where);
        return false;
    }
    const nlohmann::json& pairs = data["ignore"];
    if (!pairs.is_array()) {
        Log::Error("Layer collision matrix in {}: \"ignore\" must be an array of layer pairs", where);
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const nlohmann::json& pair = pairs[i];
        // The order matters: array and size are checked before indexing, and integer type before
        // get<int>.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer() || !IsLayer(pair[0].get<int>()) || !IsLayer(pair[1].get<int>())) {
            Log::Error("Layer collision matrix in {}: entry {} is not a pair of layers 0 to 31; skipped",
                       where, i);
            ok = false;
            continue;
        }
        SetCollides(pair[0].get<int>(), pair[1].get<int>(), false);
    }
    return ok;
}

} // namespace engine
