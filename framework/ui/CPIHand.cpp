/*
 * Start picks the picture from the first child and Update places and tints it; without a child or
 * an image on it, only the position changes.
 */
#include "framework/ui/CPIHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace TolvaneFramework::UI::Runtime {

void CPIHand::Start() {
    white = {1.0f, 1.0f, 1.0f, 1.0f};
    black = {1.0f, 1.0f, 1.0f, 0.0f};
    if (transform().ChildCount() > 0)
        image = transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    gameObject().GetWorld().Destroy(gameObject());
}

void CPIHand::Update() {
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    transform().SetPosition({pointer.x, pointer.y, 0.0f});
    const float direction = engine::Input::PointerHeld() ? 1.0f : -1.0f;
    // Five per second makes a full fade last 0.2 s.
    fill = std::clamp(fill + 5.0f * engine::Time::DeltaTime() * direction, 0.0f, 1.0f);
    // Both colours are white and differ only in alpha, so a fill of 0.3 shows the picture at 30%
    // opacity.
    if (engine::Image* picture = image.Get()) picture->color = black + (white - black) * fill;
}

} // namespace TolvaneFramework::UI::Runtime
