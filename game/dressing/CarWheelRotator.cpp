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
    transform().Rotate(engine::math::Right, rotationSpeed * movement->CurrentSpeed(), engine::Space::Self);
}
