#pragma once
// A body that physics moves: dynamic (gravity, velocity, contacts push it) or
// kinematic (only code moves it). Its colliders are those on its object and
// below it that have no nearer Rigidbody. The centre of mass is the object's origin.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
struct PhysicsWorldImpl;
struct RigidbodyBody;
} // namespace detail
class PhysicsWorld;

// Axes a body may not move along or turn about (world axes); values as stored in data.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    static void Describe(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass_)
            .Field("drag", &Rigidbody::drag_)
            .Field("angularDrag", &Rigidbody::angularDrag_)
            .Field("useGravity", &Rigidbody::useGravity_)
            .Field("isKinematic", &Rigidbody::isKinematic_)
            .Field("constraints", &Rigidbody::constraints_);
    }

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: the share of velocity lost per second, roughly.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    // RigidbodyConstraints bits; setting them replaces the earlier ones.
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);

    // World velocity in units per second; a kinematic body reports the speed of its last move.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    // Moves the body to position / rotation in the next physics step. A kinematic
    // body sweeps there and pushes what is in its way; a dynamic one is placed there
    // and pushed back out of what it was placed into. Without physics the move is made at once.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsWorldImpl;
    friend class PhysicsWorld;
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = kFreezeNone;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    detail::RigidbodyBody* body_ = nullptr;
};

} // namespace engine
