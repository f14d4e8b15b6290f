#pragma once
// The blend shapes of one mesh: for each named shape, an offset per vertex of the base mesh (and
// optionally per normal). Made by code and shared by every renderer of that mesh.
#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaVertices; // one per base vertex
    std::vector<Vec3> deltaNormals;  // empty, or one per base vertex; empty: normals are recomputed
};

struct BlendShapes {
    std::vector<BlendShape> shapes;
};

// Adds to `positions` (and `normals` when given) every shape at weight / 100; a shape whose delta
// count differs from the vertex count is skipped. Returns whether some shape moved a normal.
bool ApplyBlendShapes(const BlendShapes& shapes, const std::vector<float>& weights,
                      std::vector<Vec3>& positions, std::vector<Vec3>* normals);

// A clone shares the shapes. Shapes are made by code, so data cannot name them.
template <> struct FieldTraits<std::shared_ptr<const BlendShapes>> {
    static void Copy(std::shared_ptr<const BlendShapes>& target,
                     const std::shared_ptr<const BlendShapes>& source, const CloneMap&) {
        target = source;
    }
    static bool Read(std::shared_ptr<const BlendShapes>&, const FieldValue& value, FieldReader& reader) {
        if (value.IsNull()) return true;
        return reader.Fail("blend shapes are made by code and cannot be given in data"), false;
    }
};

} // namespace engine
