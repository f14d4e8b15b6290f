#pragma once
// A capsule standing on the object's local y axis that code moves with
// collisions: Move slides along what it runs into. Physics counts it as a
// kinematic body, so triggers hear it.
#include "engine/physics/Collider.h"

namespace engine {

// Where the last Move touched something.
enum CollisionFlags : int {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4
};

class CharacterController final : public Collider {
public:
    static void Describe(TypeBuilder<CharacterController>& t) {
        t.Inherit<Collider>()
            .Field("center", &CharacterController::center_)
            .Field("radius", &CharacterController::radius_)
            .Field("height", &CharacterController::height_)
            .Field("skinWidth", &CharacterController::skinWidth_);
    }

    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // The gap kept between the capsule and what it runs into.
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skinWidth) { skinWidth_ = skinWidth; }

    // Moves by motion (world units), stopping at and sliding along solid colliders;
    // triggers and layers that do not collide with this one are passed through.
    // A disabled or inactive controller does not move and logs a warning.
    int Move(const Vec3& motion);
    // Flags of the last Move.
    int LastCollisionFlags() const { return lastFlags_; }
    bool IsGrounded() const { return (lastFlags_ & kCollisionBelow) != 0; }

    ColliderShape Shape() const override;

protected:
    bool IsController() const override { return true; }

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.01f;
    int lastFlags_ = kCollisionNone;
};

} // namespace engine
