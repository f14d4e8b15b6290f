/*
 * Ties a collider's life to the physics world: enabling adds it, disabling and destruction
 * withdraw it, and changes in between are passed on. Without physics_ set, changes only alter the
 * fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {
namespace {
std::uint64_t gNextSerial = 1;
}

Collider::Collider() : serial_(gNextSerial++) {}

Collider::~Collider() {
    if (physics_) physics_->Impl().RemoveCollider(*this);
    // Runs even when physics_ is null, unlike the removal above.
    PhysicsWorld::ForgetCollider(*this);
}

void Collider::OnEnable() {
    // A world already held is used again; the service lookup serves colliders that have none.
    PhysicsWorld* physics = physics_ ? physics_ : gameObject().GetWorld().Service<PhysicsWorld>();
    if (!physics) {
        // Static, so one warning covers all colliders.
        static bool warned = false;
        if (!warned)
            Log::Warning(
                "Physics: no PhysicsWorld exists; the collider on '{}' and any later ones take no part",
                gameObject().Name());
        warned = true;
        return;
    }
    physics->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Impl().DisableCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // Setting the same value again must not disturb physics.
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    if (physics_) physics_->Impl().ColliderChanged(*this, true);
}

void Collider::ShapeChanged() {
    if (physics_) physics_->Impl().ColliderChanged(*this, false);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::WorldBounds() const {
    // Without a body in physics there is no box to ask for.
    if (!physics_ || !body_ || !IsActiveAndEnabled()) return Bounds{};
    return physics_->Impl().WorldBounds(*body_);
}

} // namespace engine
