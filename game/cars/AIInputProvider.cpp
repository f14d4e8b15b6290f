/*
 * Produces a steering demand in two stages. The WallChecker routine probes ahead and, while a wall
 * is there, sets _targetInput to a detour angle; with the way clear, Update sets it to the angle
 * toward activeTarget. Update then eases inputValue_, the value a car reads, toward _targetInput.
 * _hasWallFront decides which of the two owns the target, and probing starts only once the match
 * is in play.
 */
#include "game/cars/AIInputProvider.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/arena/PlayGroundGenerator.h"

using engine::Vec3;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

namespace {
// Compared with a squared length, so a destination counts as reached within about 1.41 units.
constexpr float kArrivalDistanceSquared = 2.0f;
constexpr float kEaseRate = 90.0f;
constexpr int kFanStep = 10;
constexpr int kFanLimit = 90;
[[maybe_unused]] constexpr float kProbeDrawTime = 0.25f; // release builds draw no probes
const engine::Color kProbeColour{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kChosenColour{1.0f, 0.0f, 0.0f, 1.0f};

// The probe lines are for the development views; release builds leave them out.
void DrawProbe([[maybe_unused]] const Vec3& from, [[maybe_unused]] const Vec3& direction,
               [[maybe_unused]] float length, [[maybe_unused]] const engine::Color& colour) {
#ifndef NDEBUG
    engine::DebugDraw::Ray(from, direction * length, colour, kProbeDrawTime);
#endif
}
} // namespace

void AIInputProvider::Start() {
    StartRoutine(WaitForMatch());
}

void AIInputProvider::Update() {
    // While a wall is ahead the detour angle must stand, so the destination is left alone and only
    // the easing below runs.
    if (!_hasWallFront) {
        const Vec3 position = transform().Position();
        const Vec3 toTarget = activeTarget - position;
        if (glm::dot(toTarget, toTarget) <= kArrivalDistanceSquared)
            activeTarget = PlayGroundGenerator::RandomPosition(position);
        _targetInput = engine::math::signedAngle(transform().Forward(),
                                                 engine::math::normalise(activeTarget - position));
    }
    // The share of the gap closed is frame time times 90, capped at 1. A 0.005 s frame closes 0.45
    // of it, so 0 moves to 13.5 for a target of 30; from about 0.011 s upward the target is
    // reached in one frame.
    inputValue_ +=
        (_targetInput - inputValue_) * engine::math::Clamp01(engine::Time::DeltaTime() * kEaseRate);
}

Vec3 AIInputProvider::RayStartPosition() const {
    const engine::Transform& t = transform();
    return t.Position() + t.Forward() - t.Up() * 0.1f;
}

bool AIInputProvider::Probe(const Vec3& direction) const {
    return engine::Physics::Raycast(RayStartPosition(), direction, static_cast<float>(maxRayDistance),
                                    wallMask);
}

Vec3 AIInputProvider::GetAvailableDirection() const {
    const Vec3 forward = transform().Forward();
    const Vec3 origin = RayStartPosition();
    // Angles widen from the car's heading, +10, -10, +20, -20 and so on, so the first free
    // direction is also the smallest turn. At most 18 probes are cast.
    for (int angle = kFanStep; angle <= kFanLimit; angle += kFanStep) {
        for (int side : {1, -1}) {
            const Vec3 direction = engine::math::RotateAboutY(forward, static_cast<float>(side * angle));
            DrawProbe(origin, direction, 1.0f, kProbeColour);
            if (!Probe(direction)) {
                DrawProbe(origin, direction, static_cast<float>(maxRayDistance), kChosenColour);
                return direction;
            }
        }
    }
    DrawProbe(origin, engine::math::Forward, static_cast<float>(maxRayDistance), kChosenColour);
    return engine::math::Forward;
}

void AIInputProvider::PickDestination() {
    const Vec3 position = transform().Position();
    activeTarget = PlayGroundGenerator::RandomPosition(position);
    // Setting the demand at once replaces a leftover detour angle without waiting for the next
    // Update.
    _targetInput =
        engine::math::signedAngle(transform().Forward(), engine::math::normalise(activeTarget - position));
}

engine::Routine AIInputProvider::WaitForMatch() {
    co_await engine::WaitWhile{[] { return GameplayStateSetter::State() != GameplayStates::InGame; }};
    StartRoutine(WallChecker());
}

engine::Routine AIInputProvider::WallChecker() {
    PickDestination();
    for (;;) {
        // The delay is read afresh on each pass: 5 frames between probes on a clear way, 1 while a
        // wall is ahead.
        for (int i = 0; i < _checkDelay; ++i)
            co_await engine::NextFrame{};
        if (Probe(transform().Forward())) {
            _hasWallFront = true;
            _targetInput = engine::math::signedAngle(transform().Forward(), GetAvailableDirection());
            // Probing on the next frame keeps the detour angle in step with the car as it turns.
            _checkDelay = 1;
        } else if (_hasWallFront) {
            // Runs only on the change from blocked to clear. Later clear probes keep the
            // destination; picking one each time would stop the car from ever settling on a
            // course.
            _hasWallFront = false;
            PickDestination();
            _checkDelay = 5;
        }
    }
}
