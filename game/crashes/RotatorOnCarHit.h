#pragma once
// Crash tilt: when the car's WallHitDetector reports a trail hit, this object tips about a pivot around
// its own right axis for `duration`, then settles back at half the step over twice as many frames. It
// counts frames at the first frame's time, so a change of frame rate changes its length, not its angles.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class IDeathSource;
class WallHitDetector;

class RotatorOnCarHit : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<RotatorOnCarHit>& t) {
        t.Field("rotatePosition", &RotatorOnCarHit::rotatePosition)
            .Field("rotateAmount", &RotatorOnCarHit::rotateAmount)
            .Field("duration", &RotatorOnCarHit::duration);
    }

    engine::Vec3 rotatePosition{0.0f}; // the pivot, in this object's local space
    float rotateAmount = 0.0f;         // degrees per second
    float duration = 1.0f;             // seconds of the tilt

    // Subscribes to the detector on the hierarchy's root object.
    void Awake() override;
    // Unsubscribes, if the detector is still there.
    void OnDestroy() override;

    // Frames the last tilt and settle took (for checks of the frame counting).
    int TiltFrames() const { return tiltFrames_; }
    int SettleFrames() const { return settleFrames_; }

private:
    void DetectorOnOnCarHit(IDeathSource* source);
    engine::Routine Rotate();

    engine::Weak<WallHitDetector> _detector;
    int tiltFrames_ = 0;
    int settleFrames_ = 0;
};
