#pragma once
// A collider shaped as the convex hull of a mesh's vertices (a generated trail
// segment, for instance). Assigning a mesh, even the same one refilled, takes
// its new shape at once.
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

class MeshCollider final : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& t) {
        t.Inherit<Collider>().Field("sharedMesh", &MeshCollider::mesh_);
    }

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    // A mesh without vertices, or none, touches nothing.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    ColliderShape Shape() const override;

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
