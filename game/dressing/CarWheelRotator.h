#pragma once
// Spins a wheel about its local x axis with the car's speed: rotationSpeed degrees per frame for each
// unit of CurrentSpeed, whatever the frame time. Finds the car's movement on itself or an ancestor.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class SimpleCarMovement;

class CarWheelRotator : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CarWheelRotator>& t) {
        t.Field("rotationSpeed", &CarWheelRotator::rotationSpeed);
    }

    float rotationSpeed = 90.0f; // degrees per frame per unit of speed

    void Awake() override;
    void Update() override;

private:
    engine::Weak<SimpleCarMovement> _carMovement;
    engine::Quat turn_{1.0f, 0.0f, 0.0f, 0.0f}; // the last frame's turn, for turnDegrees_
    float turnDegrees_ = 0.0f;
    bool turnMade_ = false;
};
