#pragma once
// Draws a mesh deformed by weighted blend shapes (a morph on the CPU, redone only when a weight or the
// base mesh changes). A weight of 100 adds a shape's whole vertex deltas; weights may go past 0..100.
#include "engine/mesh/Mesh.h"
#include "engine/render/BlendShapes.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Inherit<Renderer>()
            .Field("mesh", &SkinnedMeshRenderer::mesh_)
            .Field("blendShapes", &SkinnedMeshRenderer::shapes_)
            .Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
    }

    // The undeformed mesh; copies of the object share it.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The shapes the base mesh can take; copies of the object share them.
    const std::shared_ptr<const BlendShapes>& SharedBlendShapes() const { return shapes_; }
    void SetBlendShapes(std::shared_ptr<const BlendShapes> shapes);

    int BlendShapeCount() const;
    // The index of the shape of that name, or -1.
    int GetBlendShapeIndex(std::string_view name) const;
    // A shape's weight; 0 for a shape that does not exist.
    float GetBlendShapeWeight(int index) const;
    // Sets a shape's weight; an index out of range is an error line and changes nothing.
    void SetBlendShapeWeight(int index, float weight);

    // The mesh to draw: the base while every weight is 0, else the morphed copy, brought up to date.
    const Mesh* CurrentMesh();
    // Writes the morph of the current weights into out (base vertices plus weighted deltas).
    void BakeMesh(Mesh& out) const;

    void OnEnable() override;
    void OnDisable() override;
    ~SkinnedMeshRenderer() override;

private:
    const char* TypeName() const override { return "SkinnedMeshRenderer"; }
    bool AnyWeight() const;

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const BlendShapes> shapes_;
    std::vector<float> weights_; // one per shape, grown on demand
    std::unique_ptr<Mesh> morphed_;
    std::vector<Vec3> scratchPositions_, scratchNormals_;
    std::uint64_t morphedFrom_ = 0; // base version the morph was made from
    bool dirty_ = true;
};

} // namespace engine
