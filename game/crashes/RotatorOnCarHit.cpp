/*
 * Tips the object when the root's WallHitDetector reports a death, then turns it back. The event
 * starts one routine that spends one step per frame, first forward and then in reverse at half
 * size.
 */
#include "game/crashes/RotatorOnCarHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crashes/WallHitDetector.h"

void RotatorOnCarHit::Awake() {
    _detector = transform().Root()->gameObject().GetComponent<WallHitDetector>();
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Subscribe(this, &RotatorOnCarHit::DetectorOnOnCarHit);
}

void RotatorOnCarHit::OnDestroy() {
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Unsubscribe(this, &RotatorOnCarHit::DetectorOnOnCarHit);
}

void RotatorOnCarHit::DetectorOnOnCarHit(IDeathSource*) {
    StartRoutine(Rotate());
}

engine::Routine RotatorOnCarHit::Rotate() {
    tiltFrames_ = 0;
    settleFrames_ = 0;
    float t = 0.0f;
    float dt = engine::Time::DeltaTime();
    // Degrees per frame, fixed for the whole run: 90 degrees per second at 0.02 s gives 1.8.
    const float step = dt * rotateAmount;
    // Taken once in world space, so the pivot does not follow later movement of the car.
    const engine::Vec3 pivot = transform().TransformPoint(rotatePosition);
    while (t <= duration) {
        transform().RotateAround(pivot, transform().Right(), step);
        t += dt;
        ++tiltFrames_;
        co_await engine::NextFrame{};
    }
    dt *= 0.5f;
    while (t >= 0.0f) {
        transform().RotateAround(pivot, transform().Right(), -step / 2.0f);
        t -= dt;
        ++settleFrames_;
        co_await engine::NextFrame{};
    }
}
