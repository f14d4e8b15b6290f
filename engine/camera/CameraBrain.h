#pragma once
// Sits on the main camera's object and puts it, every frame after the scene has moved, where the live
// virtual camera is: the highest priority, ties to the one enabled last. A change of live camera eases
// over blendTime seconds from where the camera stood; a first camera, or a blendTime of 0, cuts. The
// live camera's field of view goes to the Camera on the object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class VirtualCamera;

class CameraBrain final : public Behaviour {
public:
    static void Describe(TypeBuilder<CameraBrain>& t) { t.Field("blendTime", &CameraBrain::blendTime); }

    float blendTime = 0.5f; // seconds from one live camera to the next

    // The virtual camera shown (or blended to); nullptr before any is live.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // The vertical field of view shown, blended: the live camera's, else the one before it; the
    // Camera's own until a virtual camera asks for one (0 without a Camera).
    float FieldOfView() const { return fieldOfView_; }

    // Updates every virtual camera of the world, picks the live one and moves this object to it.
    void LateUpdate() override;

private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f;
    };
    void Apply(const Pose& pose);

    Weak<VirtualCamera> live_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    Pose blendFrom_;
    float fieldOfView_ = 0.0f;
};

} // namespace engine
