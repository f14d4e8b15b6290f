#include "game/screens/InfinitySignFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace TolvaneFramework::UI::Runtime::Tutorial {

engine::Vec3 InfinitySignFollower::PathPoint(float gameTime, float speed, float radius) {
    const float t = gameTime * speed;
    const float k = radius * 2.0f / (3.0f - std::cos(2.0f * t));
    return {k * std::cos(t), k * std::sin(2.0f * t) * 0.5f, 0.0f};
}

void InfinitySignFollower::Start() { _startPos = transform().LocalPosition(); }

void InfinitySignFollower::Update() {
    transform().SetLocalPosition(PathPoint(engine::Time::GameTime(), speed, radius) + _startPos + additionalPos);
}

} // namespace TolvaneFramework::UI::Runtime::Tutorial
