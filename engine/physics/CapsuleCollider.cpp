/*
 * Keeps a capsule's local measurements and packs them into a ColliderShape on request; setters
 * write the field before ShapeChanged, so Shape() is current when physics is told.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // An index such as 3 returns before the store and ShapeChanged, so the old axis stays and
    // physics hears nothing.
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; kept {}", gameObject().Name(),
                   direction, direction_);
        return;
    }
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.direction = direction_;
    return shape;
}

} // namespace engine
