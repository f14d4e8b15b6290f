#pragma once
// A sphere collider; under a non-uniform scale it takes the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& t) {
        t.Inherit<Collider>()
            .Field("center", &SphereCollider::center_)
            .Field("radius", &SphereCollider::radius_);
    }

    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    // A radius of 0 makes the sphere touch nothing until it grows again.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace engine
