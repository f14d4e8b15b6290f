/*
 * Each LateUpdate brings the virtual cameras up to date, picks the live one, then writes its pose,
 * or a mix on the way to it, to this object's transform. The order matters: the live camera's
 * transform is read only after its update, and a blend's start is taken from this object before
 * Apply overwrites it. The field of view is carried between frames for cameras that set none.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
float SmoothStep(float t) {
    // The clamp holds the curve at 1 when a frame overshoots the blend. It starts and ends with no
    // speed: 0.25 gives 0.15625.
    t = math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void CameraBrain::LateUpdate() {
    const World& world = gameObject().GetWorld();
    const float dt = Time::DeltaTime();
    if (fieldOfView_ <= 0.0f) {
        if (const Camera* camera = GetComponent<Camera>()) fieldOfView_ = camera->fieldOfView;
    }
    // Every camera keeps tracking, so a blend ends on a camera that has been following all along.
    for (VirtualCamera* camera : VirtualCamera::Enabled(world))
        camera->UpdateState(dt);

    VirtualCamera* live = VirtualCamera::Live(world);
    if (!live) {
        live_.Reset();
        blending_ = false;
        return;
    }
    if (live != live_.Get()) {
        // After a time with no live camera live_ is empty, so the next one cuts.
        const bool hadOne = live_.Get() != nullptr;
        live_ = live;
        blending_ = hadOne && blendTime > 0.0f;
        if (blending_) {
            const Transform& self = transform();
            // Starts from the pose on this object, not the old camera's, so a change in mid-blend
            // goes on from the mixed view without a jump.
            blendFrom_ = Pose{self.Position(), self.Rotation(), fieldOfView_};
            blendElapsed_ = 0.0f;
            blendDuration_ = blendTime;
        }
    }

    const Transform& view = live->transform();
    Pose target{view.Position(), view.Rotation(),
                live->fieldOfView > 0.0f ? live->fieldOfView : fieldOfView_};
    if (blending_) {
        // The first frame already moves: with blendTime 0.5 and dt 0.1, k is SmoothStep(0.2) =
        // 0.104.
        blendElapsed_ += dt;
        const float k = SmoothStep(blendElapsed_ / blendDuration_);
        // With no field of view known at the start, the target's is used throughout instead of
        // widening from 0.
        const float fromFov = blendFrom_.fieldOfView > 0.0f ? blendFrom_.fieldOfView : target.fieldOfView;
        target = Pose{math::Lerp(blendFrom_.position, target.position, k),
                      math::Slerp(blendFrom_.rotation, target.rotation, k),
                      math::Lerp(fromFov, target.fieldOfView, k)};
        // k was 1 on this frame, so the blend ends exactly on the target.
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    Apply(target);
}

void CameraBrain::Apply(const Pose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    fieldOfView_ = pose.fieldOfView;
    if (fieldOfView_ > 0.0f) {
        if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = fieldOfView_;
    }
}

} // namespace engine
