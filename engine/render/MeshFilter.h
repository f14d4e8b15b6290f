#pragma once
// Holds the mesh its object's renderer draws. The mesh is shared: code that refills it (a generated
// mesh) changes what every holder of it draws. In data a built-in mesh is named by "primitive"
// ("Cube", "Plane", "Quad", "Sphere", "Cylinder"); it is taken on creation unless code gave a mesh.
#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {

class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& t) {
        t.Field("mesh", &MeshFilter::mesh_).Field("primitive", &MeshFilter::primitive_);
    }

    // The mesh drawn, or nullptr for none.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    // Replaces the mesh; copies of the object made afterwards share it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The built-in mesh named in data, or empty.
    const std::string& Primitive() const { return primitive_; }

    // Takes the built-in mesh named by "primitive" when no mesh is set; an unknown name is an error line.
    void Awake() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::string primitive_;
};

} // namespace engine
