/*
 * Copies and reads the record of one renderer and its slots as a component field. Copy passes the
 * clone map along for the renderer reference, while the slot numbers are plain values and need
 * none. Read checks the keys, then the values, and reports a failure by returning false.
 */
#include "game/dressing/MeshColorChangeData.h"

namespace {
constexpr const char* kRenderer = "Renderer";
constexpr const char* kIndices = "MaterialIndices";
} // namespace

void engine::FieldTraits<MeshColorChangeData>::Copy(MeshColorChangeData& target,
                                                    const MeshColorChangeData& source, const CloneMap& map) {
    FieldTraits<Weak<engine::Renderer>>::Copy(target.Renderer, source.Renderer, map);
    target.MaterialIndices = source.MaterialIndices;
}

bool engine::FieldTraits<MeshColorChangeData>::Read(MeshColorChangeData& target, const FieldValue& value,
                                                    FieldReader& reader) {
    if (!value.IsObject())
        return reader.Fail("expected an object with \"Renderer\" and \"MaterialIndices\""), false;
    // Checking every key first makes a misspelt one an error instead of a silently missing value.
    bool known = value.EachMember([&](const std::string& key, const FieldValue&) {
        if (key != kRenderer && key != kIndices) return reader.Fail("unknown key '" + key + "'"), false;
        return true;
    });
    if (!known) return false;
    // Filled aside so that a failed read leaves target as it was. Either key may be absent, which
    // leaves no renderer or an empty slot list.
    MeshColorChangeData read;
    if (value.Contains(kRenderer) &&
        !FieldTraits<Weak<engine::Renderer>>::Read(read.Renderer, value[kRenderer], reader))
        return false;
    if (value.Contains(kIndices) &&
        !FieldTraits<std::vector<int>>::Read(read.MaterialIndices, value[kIndices], reader))
        return false;
    target = std::move(read);
    return true;
}
