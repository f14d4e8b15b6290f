#pragma once
// Crash tint: when the car's WallHitDetector reports a trail hit, every material slot of the listed
// renderers blends its "_BaseColor" override toward hitColor over colorChangeDuration. Each frame blends
// from the colour the frame before wrote, so the approach compounds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

#include <vector>

class IDeathSource;
class WallHitDetector;

class ColorChangerOnCarHit : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ColorChangerOnCarHit>& t) {
        t.Field("hitColor", &ColorChangerOnCarHit::hitColor)
            .Field("renderers", &ColorChangerOnCarHit::renderers)
            .Field("colorChangeDuration", &ColorChangerOnCarHit::colorChangeDuration);
    }

    engine::Color hitColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<engine::Weak<engine::Renderer>> renderers;
    float colorChangeDuration = 0.0f; // seconds; must be positive

    // Subscribes to the detector on the hierarchy's root object.
    void Awake() override;
    // Unsubscribes, if the detector is still there.
    void OnDestroy() override;

private:
    void DetectorOnOnCarHit(IDeathSource* source);
    engine::Routine ChangeColor();

    engine::Weak<WallHitDetector> _detector;
    engine::MaterialPropertyBlock block_; // reused by every pass
};
