/*
 * Keeps a rigid body's settings in the component and passes changes on to its physics world while
 * it has one. Enabling adds it to the physics service of its World, if there is one; disabling or
 * destroying removes it. Without a Bullet body the setters still store their values, the velocity
 * getters return the stored ones, and moves go straight to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Impl().RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = gameObject().GetWorld().Service<PhysicsWorld>())
        physics->Impl().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Impl().RemoveRigidbody(*this);
}

void Rigidbody::SettingsChanged() {
    if (physics_) physics_->Impl().RigidbodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with 0
    // and negative masses.
    if (!(mass > 0.0f)) {
        Log::Error("Rigidbody on '{}': mass {} is not above 0; kept {}", gameObject().Name(), mass, mass_);
        return;
    }
    mass_ = mass;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag becomes 0, so -0.5 is stored as 0.
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    isKinematic_ = isKinematic;
    SettingsChanged();
}

void Rigidbody::SetConstraints(int constraints) {
    // Bits outside the six axes are dropped: 131 (128 + 2 + 1) masked with kFreezeAll (126) leaves
    // 2, kFreezePositionX.
    constraints_ = constraints & kFreezeAll;
    if (body_) {
        // Applied at once, so a velocity set right after already sees the new axes.
        physics_->Impl().RigidbodyChanged(*this);
        physics_->Impl().SyncTransforms();
    }
}

Vec3 Rigidbody::Velocity() const {
    // The live value comes from Bullet, as steps change it there and velocity_ holds what was last
    // set.
    return body_ ? detail::ToVec3(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    // The factor scales each axis: with (0, 1, 1), a velocity of (3, 2, 0) reaches Bullet as (0,
    // 2, 0), while velocity_ keeps all of it. For a kinematic body the value is just stored.
    if (body_ && !body_->kinematic)
        body_->body->setLinearVelocity(detail::ToBt(velocity) * body_->body->getLinearFactor());
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ ? detail::ToVec3(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (body_ && !body_->kinematic)
        body_->body->setAngularVelocity(detail::ToBt(angularVelocity) * body_->body->getAngularFactor());
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (!body_) {
        transform().SetPosition(position); // no physics: the move is a placement
        return;
    }
    // Just a request for the next step; a second call before then replaces the first. Rotation has
    // its own flag, so either can be asked for alone.
    body_->hasMovePosition = true;
    body_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!body_) {
        transform().SetRotation(rotation);
        return;
    }
    body_->hasMoveRotation = true;
    body_->moveRotation = rotation;
}

} // namespace engine
