/*
 * Moves a capsule through the physics world and remembers what it touched; without a world it
 * shifts the transform directly. Shape setters notify physics through ShapeChanged.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

void CharacterController::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

int CharacterController::Move(const Vec3& motion) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("CharacterController on '{}': Move called while it is disabled or inactive; it stays",
                     gameObject().Name());
        // lastFlags_ is left alone here, so IsGrounded keeps answering from the last move that
        // ran.
        return kCollisionNone;
    }
    if (!physics_ || !body_) {
        transform().SetPosition(transform().Position() + motion); // no physics world: nothing is in the way
        lastFlags_ = kCollisionNone;
        return lastFlags_;
    }
    // The skin width goes along with each call, so SetSkinWidth needs no ShapeChanged. Flags are
    // bits: 5 means sides and below, and IsGrounded tests the 4.
    lastFlags_ = physics_->Impl().MoveController(*body_, motion, skinWidth_);
    return lastFlags_;
}

ColliderShape CharacterController::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.direction = 1;
    return shape;
}

} // namespace engine
