#pragma once
// A box collider: size and centre in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& t) {
        t.Inherit<Collider>().Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
    }

    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);

    ColliderShape Shape() const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

} // namespace engine
