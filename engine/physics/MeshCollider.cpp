/*
 * Keeps a shared mesh and lends it to physics as a shape; every assignment is reported through
 * ShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // Borrowed: mesh_ keeps the mesh alive, the shape does not.
    shape.mesh = mesh_.get();
    return shape;
}

} // namespace engine
