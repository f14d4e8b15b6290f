#pragma once
// Holds the mesh its object's renderer draws. The mesh is shared: code that refills it (a generated
// mesh) changes what every holder of it draws.
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace engine {

class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh_); }

    // The mesh drawn, or nullptr for none.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    // Replaces the mesh; copies of the object made afterwards share it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
