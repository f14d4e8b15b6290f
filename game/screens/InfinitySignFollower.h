#pragma once
// The tutorial hand's path: a figure of eight lying on its side around the first local position,
// radius wide on each side, driven by the game clock alone. On an interface object it moves the
// rectangle's anchored position.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace TolvaneFramework::UI::Runtime::Tutorial {

class InfinitySignFollower : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<InfinitySignFollower>& t) {
        t.Field("additionalPos", &InfinitySignFollower::additionalPos)
            .Field("radius", &InfinitySignFollower::radius)
            .Field("speed", &InfinitySignFollower::speed);
    }

    engine::Vec3 _startPos{0.0f};
    engine::Vec3 additionalPos{0.0f};
    float radius = 0.0f;
    // Radians of the path parameter per second.
    float speed = 0.0f;

    // The point of the path at game time seconds, before the start and additional offsets.
    static engine::Vec3 PathPoint(float gameTime, float speed, float radius);

    void Start() override;
    void Update() override;
};

} // namespace TolvaneFramework::UI::Runtime::Tutorial
