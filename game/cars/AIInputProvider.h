#pragma once
// A computer car's steering: roams between destinations in the quadrant across the arena and, while a
// probe ray straight ahead finds a wall, turns toward the nearest free direction of a fan of probes.
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/common/CarInputProviderBase.h"

class AIInputProvider : public CarInputProviderBase {
public:
    static void Describe(engine::TypeBuilder<AIInputProvider>& t) {
        t.Field("wallMask", &AIInputProvider::wallMask)
            .Field("maxRayDistance", &AIInputProvider::maxRayDistance);
    }

    // Layers that stop a probe.
    int wallMask = 0;
    // Probe length in world units.
    int maxRayDistance = 5;
    // The current destination.
    engine::Vec3 activeTarget{0.0f};

    float InputValue() const override { return inputValue_; }
    // True while the last straight-ahead probe found a wall.
    bool HasWallFront() const { return _hasWallFront; }
    // Frames from one straight-ahead probe to the next.
    int CheckDelay() const { return _checkDelay; }

    // Waits for the match, then probes the way ahead for the life of the component.
    void Start() override;
    // Steers toward the destination while the way is clear, and eases the demand toward its target.
    void Update() override;

    // One unit ahead of the car's pivot and a tenth of a unit below it, along the car's own axes.
    engine::Vec3 RayStartPosition() const;
    // The first free direction of the fan: 10 to 90 degrees, clockwise before anticlockwise at each
    // angle; world +z when every probe is blocked.
    engine::Vec3 GetAvailableDirection() const;

protected:
    void SetInputValue(float value) override { inputValue_ = value; }

private:
    bool Probe(const engine::Vec3& direction) const;
    // A fresh destination across the arena, and the demand toward it.
    void PickDestination();
    engine::Routine WaitForMatch();
    engine::Routine WallChecker();

    float inputValue_ = 0.0f;
    float _targetInput = 0.0f;
    bool _hasWallFront = false;
    int _checkDelay = 5;
};
