/*
 * Turns a held pointer's drag into a walk, one step per LateUpdate. The change in pointer position
 * since the last step becomes a direction of length 1 or 0, the previous movement is eased towards
 * it, and the result goes to Move and Rotate. oldMousePos and oldMovement carry the walk from step
 * to step, and both Activate and a new press reset them.
 */
#include "game/demo/PlayerUIDemoMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace TolvaneFramework::UI::Examples {
namespace {

constexpr float kEaseRate = 15.0f;
constexpr float kMinLength = 1e-5f;
// About kMinLength squared (1e-5 x 1e-5 = 1e-10), so Rotate can test a squared length without a
// root.
constexpr float kMinSquaredLength = 9.9999994e-11f;

engine::Vec3 PointerPosition() {
    engine::Vec2 p = engine::Input::PointerPosition();
    return {p.x, p.y, 0.0f};
}

// v / |v| when |v| > 1e-5, otherwise zero.
engine::Vec3 Normalised(const engine::Vec3& v) {
    float length = glm::length(v);
    return length > kMinLength ? v / length : engine::Vec3(0.0f);
}

} // namespace

void PlayerUIDemoMovement::Awake() {
    _characterController = GetComponent<engine::CharacterController>();
}

void PlayerUIDemoMovement::Activate() {
    oldMovement = engine::Vec3(0.0f);
    oldMousePos = PointerPosition();
    isActive_ = true;
}

void PlayerUIDemoMovement::Deactivate() {
    isActive_ = false;
}

void PlayerUIDemoMovement::LateUpdate() {
    if (!isActive_) return;
    // Without this reset, the distance from the last release point to the new press would count as
    // a drag.
    if (engine::Input::PointerPressedThisFrame()) {
        oldMousePos = PointerPosition();
        oldMovement = engine::Vec3(0.0f);
    }
    if (!engine::Input::PointerHeld()) return;
    const engine::Vec3 pointer = PointerPosition();
    // Screen right is world right, screen up is world forward.
    const engine::Vec3 target = Normalised({pointer.x - oldMousePos.x, 0.0f, pointer.y - oldMousePos.y});
    // At 60 frames a second t is 15 / 60 = 0.25, closing a quarter of the gap; the clamp keeps
    // frames longer than 1/15 s from overshooting.
    const float t = engine::math::Clamp01(engine::Time::DeltaTime() * kEaseRate);
    const engine::Vec3 movement = oldMovement + (target - oldMovement) * t;
    Move(movement);
    Rotate(movement);
    oldMousePos = pointer;
    oldMovement = movement;
}

void PlayerUIDemoMovement::Move(engine::Vec3 movementInput) {
    engine::CharacterController* controller = _characterController.Get();
    if (!controller || !controller->enabled()) return;
    controller->Move(movementInput * (engine::Time::DeltaTime() * maxSpeed));
}

void PlayerUIDemoMovement::Rotate(engine::Vec3 movement) {
    if (glm::dot(movement, movement) < kMinSquaredLength) return;
    const engine::Vec3 n = Normalised(movement);
    transform().SetRotation(engine::math::LookRotation({n.x, 0.0f, n.z}));
}

} // namespace TolvaneFramework::UI::Examples
