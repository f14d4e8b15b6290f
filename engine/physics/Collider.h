#pragma once
// Base of every shape that takes part in physics. A collider moves with the
// nearest Rigidbody on its object or an ancestor; without one it is static.
// It follows its object's world scale. A pair needs a rigid body or character
// controller on one side, and a solid contact a dynamic body. Contact
// call-backs go to the components of active objects, enabled or not; a
// trigger pair also ends, with its exits, when either collider is disabled,
// shrinks to nothing or is destroyed.
#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/core/Reflection.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderBody;
struct PhysicsWorldImpl;
} // namespace detail

// The shape a collider asks physics for, in its object's local space before scale.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};            // box
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule, end to end
    int direction = 1;          // capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr; // mesh: the convex hull of its vertices
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    static void Describe(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger_); }

    // A trigger reports enter and exit but does not push anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // The rigid body this collider moves with: the nearest on its object or an ancestor, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the shape as physics holds it; empty when it takes no part.
    Bounds WorldBounds() const;
    // Order of creation; contact call-backs of one step run in this order.
    std::uint64_t Serial() const { return serial_; }
    // The shape physics builds for this collider.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider();
    // Derived setters call this so physics takes the new shape.
    void ShapeChanged();
    // Whether physics treats this collider as its own kinematic body (the character controller).
    virtual bool IsController() const { return false; }

private:
    friend struct detail::PhysicsWorldImpl;
    friend class PhysicsWorld;
    friend class CharacterController;

    bool isTrigger_ = false;
    std::uint64_t serial_ = 0;
    PhysicsWorld* physics_ = nullptr;
    detail::ColliderBody* body_ = nullptr;
};

} // namespace engine
