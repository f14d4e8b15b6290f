/*
 * Deforms a mesh by adding weighted per-vertex offsets in place, so the caller passes in a fresh
 * copy of the base mesh for each new set of weights.
 */
#include "engine/render/BlendShapes.h"

namespace engine {

bool ApplyBlendShapes(const BlendShapes& shapes, const std::vector<float>& weights,
                      std::vector<Vec3>& positions, std::vector<Vec3>* normals) {
    bool movedNormals = false;
    // Shapes without a weight and weights without a shape are left out.
    const std::size_t count = std::min(weights.size(), shapes.shapes.size());
    for (std::size_t s = 0; s < count; ++s) {
        // Not clamped: 50 adds half the offset, 150 overshoots, a negative weight reverses it.
        const float k = weights[s] / 100.0f;
        const BlendShape& shape = shapes.shapes[s];
        if (k == 0.0f || shape.deltaVertices.size() != positions.size()) continue;
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i] += shape.deltaVertices[i] * k;
        if (normals && shape.deltaNormals.size() == normals->size()) {
            for (std::size_t i = 0; i < normals->size(); ++i)
                (*normals)[i] += shape.deltaNormals[i] * k;
            movedNormals = true;
        }
    }
    return movedNormals;
}

} // namespace engine
