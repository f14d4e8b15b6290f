#include "game/screens/InfinitySignFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace TolvaneFramework::UI::Runtime::Tutorial {

engine::Vec3 InfinitySignFollower::PathPoint(float gameTime, float speed, float radius) {
    const float t = gameTime * speed;
    const float k = radius * 2.0f / (3.0f - std::cos(2.0f * t));
    return {k * std::cos(t), k * std::sin(2.0f * t) * 0.5f, 0.0f};
}

// On an interface object the local position is the rectangle's anchored position (canvas units),
// which is what places it; elsewhere the Transform's.
void InfinitySignFollower::Start() {
    _startPos = transform().LocalPosition();
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>())
        _startPos = {rect->anchoredPosition.x, rect->anchoredPosition.y, _startPos.z};
}

void InfinitySignFollower::Update() {
    const engine::Vec3 p = PathPoint(engine::Time::GameTime(), speed, radius) + _startPos + additionalPos;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {p.x, p.y};
    else
        transform().SetLocalPosition(p);
}

} // namespace TolvaneFramework::UI::Runtime::Tutorial
