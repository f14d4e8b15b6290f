#pragma once
// Yaws a front wheel with the car's steering demand: straight at the middle of rotationMinMax, full
// lock (x left, y right) once the demand's size reaches a tenth of the screen width in pixels.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class SimpleCarMovement;

class CarWheelTurner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CarWheelTurner>& t) {
        t.Field("rotationMinMax", &CarWheelTurner::rotationMinMax);
    }

    engine::Vec2 rotationMinMax{0.0f, 0.0f}; // wheel yaw in degrees at full left (x) and full right (y)
    float screenWidth = 0.0f;                // screen width in pixels / 10, taken on creation

    // The wheel yaw for a demand; also used by Update.
    float YawFor(float demand) const;

    void Awake() override;
    // Sets the local rotation to (0, yaw, 0), without easing.
    void Update() override;

private:
    engine::Weak<SimpleCarMovement> _carMovement;
    float setYaw_ = 0.0f; // the yaw last set, and the rotation it gave
    engine::Quat setRotation_{0.0f, 0.0f, 0.0f, 0.0f};
};
