#pragma once
// Drives a car: always forward, turning at a yaw rate proportional to the steering demand of the
// CarInputProviderBase beside it. Starts after a speed-up when the match goes InGame; stops when the
// state leaves InGame or the car dies (a crash also drops its collider and shrinks it away).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "framework/core/states/GameplayStates.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine
class CarInputProviderBase;
class CharacterDeathEventTrigger;

class SimpleCarMovement : public engine::Behaviour {
public:
    using GameplayStates = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

    static void Describe(engine::TypeBuilder<SimpleCarMovement>& t) {
        t.Field("speed", &SimpleCarMovement::speed)
            .Field("rotationSpeed", &SimpleCarMovement::rotationSpeed)
            .Field("speedUpDuration", &SimpleCarMovement::speedUpDuration);
    }

    float speed = 3.0f;           // full forward speed, units per second
    float rotationSpeed = 90.0f;  // degrees of yaw per second for each degree of demand
    float speedUpDuration = 0.5f; // seconds

    // Whether physics steps move the car.
    bool IsActive() const { return isActive_; }
    // The forward speed the physics step uses; kept after a stop.
    float CurrentSpeed() const { return _currentSpeed; }
    // The steering source's demand right now; 0 without one.
    float CurrentInput() const;

    // Finds the body, collider, steering source and death trigger; listens to the state and the death.
    void Awake() override;
    void OnDestroy() override;
    // Turns by the demand and moves forward, both as kinematic moves of the body.
    void FixedUpdate() override;

private:
    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);
    void DetectorOnOnDeath(bool isGround);
    engine::Routine StartCar();
    engine::Routine StopCar(bool addDownForce);

    bool isActive_ = false;
    float _currentSpeed = 0.0f;
    engine::Weak<CarInputProviderBase> _inputProviderBase;
    engine::Weak<engine::Rigidbody> _rigidbody;
    engine::Weak<engine::Collider> _collider;
    engine::Weak<CharacterDeathEventTrigger> _detector;
};
