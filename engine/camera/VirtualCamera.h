#pragma once
// A place to watch from: follows a target at a world-space offset and turns to look at a target, both
// damped, and carries a priority. It moves its own transform; a CameraBrain puts the real camera where
// the live virtual camera (the highest priority, ties to the one enabled last) is.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Transform;
class World;

class VirtualCamera final : public Behaviour {
public:
    static void Describe(TypeBuilder<VirtualCamera>& t) {
        t.Field("priority", &VirtualCamera::priority_)
            .Field("follow", &VirtualCamera::follow_)
            .Field("lookAt", &VirtualCamera::lookAt_)
            .Field("followOffset", &VirtualCamera::followOffset)
            .Field("followDamping", &VirtualCamera::followDamping)
            .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
            .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
            .Field("fieldOfView", &VirtualCamera::fieldOfView);
    }

    // World-space offset from the follow target: the view keeps its direction whatever the target's
    // heading, so world +z stays up on the screen for a camera behind-south of it.
    Vec3 followOffset{0.0f, 8.0f, -6.0f};
    Vec3 followDamping{1.0f, 1.0f, 1.0f}; // seconds per world axis; 0 snaps
    Vec3 lookAtOffset{0.0f};              // world-space offset of the point looked at
    float lookAtDamping = 0.0f;           // seconds; 0 keeps the target exactly in the middle
    float fieldOfView = 0.0f;             // vertical degrees; 0 leaves the camera's own lens

    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Transform* Follow() const { return follow_.Get(); }
    Transform* LookAt() const { return lookAt_.Get(); }
    // A new target is taken up at once, without damping, on the next update.
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    // Grows each time the camera is enabled; the later one wins a priority tie.
    std::uint64_t ActivationOrder() const { return activation_; }

    // Moves the transform toward the follow target and turns it toward the look-at target by the
    // damped share of deltaTime; the first update after enabling or a target change snaps. Runs at
    // most once per frame, so several brains may ask.
    void UpdateState(float deltaTime);
    // Drops the damping history: the next update snaps.
    void InvalidateState() { stateValid_ = false; }

    // The enabled virtual cameras of a world, in enabling order.
    static const std::vector<VirtualCamera*>& Enabled(const World& world);
    // The live camera of a world: the highest priority, ties to the latest enabled; nullptr for none.
    static VirtualCamera* Live(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

private:
    int priority_ = 10;
    Weak<Transform> follow_;
    Weak<Transform> lookAt_;
    std::uint64_t activation_ = 0;
    std::int64_t updatedFrame_ = -1;
    bool stateValid_ = false;
};

} // namespace engine
