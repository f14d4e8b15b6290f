#include "game/dressing/CarWheelRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/cars/SimpleCarMovement.h"

void CarWheelRotator::Awake() {
    _carMovement = GetComponentInParent<SimpleCarMovement>();
    if (!_carMovement)
        engine::Log::Warning(
            "CarWheelRotator on '{}': no SimpleCarMovement on it or its ancestors; the wheel "
            "stands still",
            gameObject().Name());
}

void CarWheelRotator::Update() {
    const SimpleCarMovement* movement = _carMovement.Get();
    if (!movement) return;
    // The turn of a frame is the same at a steady speed: made again only when the speed changes.
    const float degrees = rotationSpeed * movement->CurrentSpeed();
    if (!turnMade_ || degrees != turnDegrees_) {
        turn_ = engine::math::AngleAxis(degrees, engine::math::Right);
        turnDegrees_ = degrees;
        turnMade_ = true;
    }
    engine::Transform& tyre = transform();
    tyre.SetLocalRotation(tyre.LocalRotation() * turn_); // as Rotate about the tyre's own x axis
}
