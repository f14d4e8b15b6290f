#include "game/crashes/WallHitDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/trace/Trace.h"
#include "game/trails/TailPart.h"
#include "game/trails/TailSpawner.h"

void WallHitDetector::OnCollisionEnter(const engine::Collision& collision) {
    // The object that was hit: the other body's, else the other collider's own (a segment's visual).
    engine::GameObject* hit = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    TailPart* part = hit ? hit->GetComponentInParent<TailPart>(true) : nullptr;
    if (!part) return;
    if (hitTrailOwner_.empty()) {
        TailSpawner* owner = part->Owner();
        hitTrailOwner_ = owner ? owner->transform().Root()->gameObject().Name() : "?";
    }
    StartRoutine(WaitAndCheck());
}

engine::Routine WallHitDetector::WaitAndCheck() {
    // Reporting outside the physics call-back, and once for every contact of the same step.
    co_await engine::NextFrame{};
    if (_isDeadAlready) co_return;
    _isDeadAlready = true;
    engine::Trace::Write("wall_hit", {{"car", gameObject().Name()}, {"trail", hitTrailOwner_}});
    onDeath_.Invoke(this);
}
