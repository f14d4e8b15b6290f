/*
 * Tints the car's renderers after a trail hit. Awake finds the WallHitDetector on the root object
 * and subscribes to its death event, which starts a routine that rewrites the colour override of
 * each material slot once per frame. One property block serves all slots, so every slot must be
 * read into it before it is changed and written back.
 */
#include "game/crashes/ColorChangerOnCarHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/crashes/WallHitDetector.h"

#include <algorithm>

namespace {
constexpr const char* kBaseColor = "_BaseColor";
}

void ColorChangerOnCarHit::Awake() {
    // Room for the tint's entry now: the crash frame that first sets it takes no heap block.
    block_.SetColor(kBaseColor, engine::Vec4(0.0f));
    block_.Clear();
    _detector = transform().Root()->gameObject().GetComponent<WallHitDetector>();
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Subscribe(this, &ColorChangerOnCarHit::DetectorOnOnCarHit);
}

void ColorChangerOnCarHit::OnDestroy() {
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Unsubscribe(this, &ColorChangerOnCarHit::DetectorOnOnCarHit);
}

void ColorChangerOnCarHit::DetectorOnOnCarHit(IDeathSource*) {
    // ChangeColor divides by this duration, and its first pass runs at t = 0, so a zero would give
    // 0 / 0.
    if (colorChangeDuration <= 0.0f) {
        engine::Log::Warning("ColorChangerOnCarHit on '{}': colorChangeDuration {} is not positive; no tint",
                             gameObject().Name(), colorChangeDuration);
        return;
    }
    StartRoutine(ChangeColor());
}

engine::Routine ColorChangerOnCarHit::ChangeColor() {
    float t = 0.0f;
    while (t <= colorChangeDuration) {
        // With a duration of 1 s and frames of 0.25 s, k runs 0, 0.25, 0.5, 0.75, 1. Each pass
        // starts from the last result, so the remaining distance to hitColor falls to 1, 0.75,
        // 0.375, about 0.09 and 0.
        const float k = std::clamp(t / colorChangeDuration, 0.0f, 1.0f);
        for (const engine::Weak<engine::Renderer>& entry : renderers) {
            engine::Renderer* renderer = entry.Get();
            if (!renderer) continue;
            for (std::size_t slot = 0; slot < renderer->MaterialCount(); ++slot) {
                renderer->GetPropertyBlock(block_, slot);
                const engine::Vec4 c = block_.GetColor(kBaseColor);
                block_.SetColor(kBaseColor, c + (hitColor - c) * k);
                renderer->SetPropertyBlock(block_, slot);
            }
        }
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}
