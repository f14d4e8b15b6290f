/*
 * Each frame measures the angle between the car's heading and the joystick's direction and stores
 * it for readers of InputValue.
 */
#include "game/common/PlayerInputProvider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

void PlayerInputProvider::Awake() {
    _joystick = gameObject().GetWorld().FindFirstObjectOfType<engine::Joystick>(true);
}

void PlayerInputProvider::Update() {
    engine::Joystick* joystick = _joystick.Get();
    if (!joystick) return;
    engine::Vec2 stick = joystick->Direction();
    // Any deflection steers fully toward its direction; only the direction counts.
    engine::Vec3 wanted = engine::math::normalise({stick.x, 0.0f, stick.y});
    // Heading +z with the stick pushed right wants +x, which gives 90.
    SetInputValue(engine::math::signedAngle(transform().Forward(), wanted));
}
