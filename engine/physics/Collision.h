#pragma once
// What a collision-enter call-back learns about the other side of a new contact.
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the rigid body the other collider moves with, or nullptr
    GameObject* gameObject = nullptr; // the other collider's own object
    Transform* transform = nullptr;   // the other rigid body's transform, else the other collider's
    Vec3 point{0.0f};                 // one contact point, in world space
    Vec3 normal{0.0f};                // contact normal, pointing from the other side toward this one
    int contactCount = 0;             // contact points physics holds for the pair
};

} // namespace engine
