/*
 * Moves each camera's own transform towards its follow and look-at targets, and chooses which
 * enabled camera is live. stateValid_ joins the parts: enabling or setting a target clears it, and
 * the next update then jumps to the wanted pose instead of easing from an old one. Enabling also
 * numbers the camera, which settles ties in Live.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraDamping.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

#include <algorithm>

namespace engine {
namespace {

std::uint64_t gActivations = 0;

// Looking (almost) straight down or up, world up cannot say where screen-up is: north (+z) is.
Quat Aim(const Vec3& direction) {
    // For unit vectors the cross product's length is the sine of the angle between them, so 0.01
    // is about 0.6 degrees from vertical.
    const Vec3 f = math::normalise(direction);
    const float sideways = glm::length(glm::cross(math::Up, f));
    return math::LookRotation(f, sideways < 0.01f ? math::Forward : math::Up);
}

} // namespace

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target;
    stateValid_ = false;
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt_ = target;
    stateValid_ = false;
}

void VirtualCamera::UpdateState(float deltaTime) {
    const std::int64_t frame = gameObject().GetWorld().Clock().frameCount;
    // A second call in the same frame does nothing; otherwise the damping would be applied twice.
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;

    Transform& self = transform();
    Vec3 position = self.Position();
    Quat rotation = self.Rotation();
    if (const Transform* target = follow_.Get()) {
        const Vec3 wanted = target->Position() + followOffset;
        // Damp gives the part of the gap to cover now: with damping 0.5 and a frame of 0.1 s,
        // about 60% of it.
        position = stateValid_ ? position + Damp(wanted - position, followDamping, deltaTime) : wanted;
    }
    if (const Transform* target = lookAt_.Get()) {
        // Aims from the new position, so following has to come first.
        const Vec3 direction = target->Position() + lookAtOffset - position;
        // A target at the camera's own position gives no direction, so the rotation is kept.
        if (glm::length(direction) > 1e-5f) {
            const Quat wanted = Aim(direction);
            rotation =
                stateValid_ ? math::Slerp(rotation, wanted, DampFraction(lookAtDamping, deltaTime)) : wanted;
        }
    }
    self.SetPositionAndRotation(position, rotation);
    stateValid_ = true;
}

const std::vector<VirtualCamera*>& VirtualCamera::Enabled(const World& world) {
    return EnabledList<VirtualCamera>::Of(world);
}

VirtualCamera* VirtualCamera::Live(const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : EnabledList<VirtualCamera>::Of(world)) {
        // Activation numbers differ, so the result does not depend on the list's order: priorities
        // 5, 5 and 3 with activations 1, 2 and 3 give the second.
        if (!best || camera->priority_ > best->priority_ ||
            (camera->priority_ == best->priority_ && camera->activation_ > best->activation_))
            best = camera;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new number, so the camera wins ties with those enabled before it.
    activation_ = ++gActivations;
    stateValid_ = false;
    EnabledList<VirtualCamera>::Add(this);
}

void VirtualCamera::OnDisable() {
    EnabledList<VirtualCamera>::Remove(this);
}

VirtualCamera::~VirtualCamera() {
    // The list hands out plain pointers, so this one must leave it before the object is gone,
    // whether or not OnDisable ran.
    EnabledList<VirtualCamera>::Remove(this);
}

} // namespace engine
