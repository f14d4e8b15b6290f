#pragma once
// Gives its object a generated low-poly shape named in data (see LowPolyShapes.h), so the car skin and
// the arena's floor cells and rim need no model files: to the SkinnedMeshRenderer on the object with
// the shape's blend shapes, else to its MeshFilter. Objects asking for the same shape share one mesh.
#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/core/Reflection.h"
#include "engine/render/BlendShapes.h"
#include "game/dressing/LowPolyShapes.h"

#include <memory>
#include <string>

class LowPolyMesh : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<LowPolyMesh>& t) {
        t.Field("shape", &LowPolyMesh::shape)
            .Field("size", &LowPolyMesh::size)
            .Field("inset", &LowPolyMesh::inset)
            .Field("segments", &LowPolyMesh::segments)
            .Field("cellSize", &LowPolyMesh::cellSize);
    }

    std::string shape = "Box";
    engine::Vec3 size{1.0f};
    float inset = 0.0f;
    int segments = 12;
    float cellSize = 1.0f;

    struct Shared {
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<const engine::BlendShapes> blendShapes;
    };
    // The shared mesh and blend shapes of a shape, made on first demand; no mesh for an unknown name.
    static Shared MeshFor(const ShapeSpec& spec);

    // Builds (or finds) the shape and hands it to the renderer or filter.
    void Awake() override;
};
