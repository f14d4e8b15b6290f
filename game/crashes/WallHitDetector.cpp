#include "game/crashes/WallHitDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/trails/TailPart.h"

void WallHitDetector::OnCollisionEnter(const engine::Collision& collision) {
    // The object that was hit: the other body's, else the other collider's own (a segment's visual).
    engine::GameObject* hit = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!hit || !hit->GetComponentInParent<TailPart>(true)) return;
    StartRoutine(WaitAndCheck());
}

engine::Routine WallHitDetector::WaitAndCheck() {
    // Reporting outside the physics call-back, and once for every contact of the same step.
    co_await engine::NextFrame{};
    if (_isDeadAlready) co_return;
    _isDeadAlready = true;
    onDeath_.Invoke(this);
}
