#include "game/dressing/CarWheelTurner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/cars/SimpleCarMovement.h"

#include <cmath>

float CarWheelTurner::YawFor(float demand) const {
    const float k =
        screenWidth == 0.0f ? 0.0f : engine::math::Clamp(std::fabs(demand) / screenWidth, 0.0f, 1.0f);
    const float s = demand >= 0.0f ? 1.0f : -1.0f;
    const float v = (s * k + 1.0f) / 2.0f;
    return rotationMinMax.x + (rotationMinMax.y - rotationMinMax.x) * v;
}

void CarWheelTurner::Awake() {
    _carMovement = GetComponentInParent<SimpleCarMovement>();
    screenWidth = static_cast<float>(engine::Input::ScreenWidth()) / 10.0f;
    if (!_carMovement)
        engine::Log::Warning("CarWheelTurner on '{}': no SimpleCarMovement on it or its ancestors; the wheel "
                             "stays straight",
                             gameObject().Name());
}

void CarWheelTurner::Update() {
    const SimpleCarMovement* movement = _carMovement.Get();
    if (!movement) return;
    // Many frames hold the yaw of the frame before: a wheel still as this set it is left as it stands,
    // and its tyre's pose is not made again for nothing.
    const float yaw = YawFor(movement->CurrentInput());
    engine::Transform& wheel = transform();
    if (yaw == setYaw_ && wheel.LocalRotation() == setRotation_) return;
    wheel.SetLocalEulerAngles({0.0f, yaw, 0.0f});
    setYaw_ = yaw;
    setRotation_ = wheel.LocalRotation();
}
