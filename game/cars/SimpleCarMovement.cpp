/*
 * Drives a car's rigidbody from its input provider while the match is in play. State changes and
 * deaths arrive as events and start the StartCar or StopCar routine; these set isActive_, which
 * gates FixedUpdate, and StartCar sets _currentSpeed. Running routines are stopped before a new
 * one starts, so a start and a stop never compete over isActive_. A death also splits two ways: a
 * ground death lets the car fall, any other holds and shrinks it.
 */
#include "game/cars/SimpleCarMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tweens.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/CharacterDeathEventTrigger.h"

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;

namespace {
constexpr float kShrinkDelay = 2.0f;
constexpr float kShrinkDuration = 0.35f;
} // namespace

// Without a provider the demand is 0, which keeps the heading unchanged.
float SimpleCarMovement::CurrentInput() const {
    const CarInputProviderBase* provider = _inputProviderBase.Get();
    return provider ? provider->InputValue() : 0.0f;
}

void SimpleCarMovement::Awake() {
    _collider = GetComponent<engine::Collider>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    // Asked for by its base type, so the driving code does not depend on which provider the car
    // carries.
    _inputProviderBase = GetComponent<CarInputProviderBase>();
    _detector = GetComponent<CharacterDeathEventTrigger>();
    if (!_rigidbody)
        engine::Log::Error("SimpleCarMovement on '{}': no Rigidbody on the object; the car cannot move",
                           gameObject().Name());
    if (!_inputProviderBase)
        engine::Log::Warning("SimpleCarMovement on '{}': no CarInputProviderBase on the object; the car "
                             "drives straight",
                             gameObject().Name());
    if (CharacterDeathEventTrigger* detector = _detector.Get())
        detector->OnDeath.Subscribe(this, &SimpleCarMovement::DetectorOnOnDeath);
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &SimpleCarMovement::GameplayStateChangeEventChannelOnOnStateChange);
}

void SimpleCarMovement::OnDestroy() {
    if (CharacterDeathEventTrigger* detector = _detector.Get())
        detector->OnDeath.Unsubscribe(this, &SimpleCarMovement::DetectorOnOnDeath);
    // The state event is static and outlives the car, so the handler must be removed here.
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &SimpleCarMovement::GameplayStateChangeEventChannelOnOnStateChange);
}

void SimpleCarMovement::FixedUpdate() {
    if (!isActive_) return;
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    engine::Transform& t = transform();
    // Position and heading as they stand before this step's turn takes effect.
    const engine::Vec3 position = t.Position();
    const engine::Vec3 forward = t.Forward();
    const engine::Vec3 euler = t.EulerAngles();
    // The demand scales a turn rate: a demand of 30 with rotationSpeed 5 turns by 150 per second,
    // or 3 over a 0.02 s step.
    const float yaw = euler.y + CurrentInput() * rotationSpeed * engine::Time::DeltaTime();
    body->MoveRotation(engine::math::Euler(euler.x, yaw, euler.z));
    // The move uses the heading read before the turn, so a turn affects the path from the
    // following step on.
    body->MovePosition(position + forward * _currentSpeed * engine::Time::FixedDeltaTime());
}

void SimpleCarMovement::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    if (!gameObject().ActiveInHierarchy()) return;
    // Cancelling a speed-up still in progress matters: left running, it would set isActive_ after
    // play had ended. In that case isActive_ is still false and no StopCar is needed.
    StopAllRoutines();
    if (state == GameplayStates::InGame) {
        StartRoutine(StartCar());
    } else if (isActive_) {
        StartRoutine(StopCar(false));
    }
}

void SimpleCarMovement::DetectorOnOnDeath(bool isGround) {
    // A car that has already stopped ignores further deaths, so the shrink is not started again.
    if (!isActive_) return;
    StopAllRoutines();
    StartRoutine(StopCar(isGround));
    if (isGround) return;
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    // Without its collider nothing holds the car up: it is held where it crashed, so its tint, tip
    // and shrink play out on the floor.
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
    // The shrink begins 2 s after the death and takes 0.35 s, so the trace entry comes at about
    // 2.35 s.
    engine::Tweens::ScaleTo(transform(), engine::Vec3(0.0f), kShrinkDuration)
        .SetDelay(kShrinkDelay)
        .OnComplete([this] {
            const engine::Vec3 p = transform().Position();
            engine::Trace::Write("shrunk",
                                 {{"car", gameObject().Name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
        });
}

engine::Routine SimpleCarMovement::StartCar() {
    float t = 0.0f;
    while (t < speedUpDuration) {
        t += engine::Time::DeltaTime();
        // With speed 3 and a speedUpDuration of 2, the value is 0.75 after half a second. The
        // clamp stops a long last frame from overshooting full speed.
        _currentSpeed = speed * engine::math::Clamp01(t / speedUpDuration);
        co_await engine::NextFrame{};
    }
    // Set only after the ramp, so FixedUpdate starts driving once _currentSpeed has reached its
    // full value.
    isActive_ = true;
}

engine::Routine SimpleCarMovement::StopCar(bool addDownForce) {
    // isActive_ stays true until the next frame, so a fixed step falling in between still drives
    // the car.
    co_await engine::NextFrame{};
    isActive_ = false;
    engine::Rigidbody* body = _rigidbody.Get();
    // The flag is cleared before this check, so a car without a body counts as stopped too.
    if (!body) co_return;
    if (addDownForce) {
        // Only the turn is held. The drive moved the body by placing it, which leaves it no speed of
        // its own: it is given the speed it drove at, so it carries on over the rim and falls rather
        // than rest on the floor's edge.
        body->SetConstraints(engine::kFreezeRotation);
        // _currentSpeed still holds the driving speed here, because stopping does not reset it.
        body->SetVelocity(transform().Forward() * _currentSpeed);
    } else {
        // A car stopped in place must not drift or spin on, so both velocities are cleared.
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
    }
}
