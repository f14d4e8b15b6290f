#pragma once
// Scales a screen-space canvas with the screen: the canvas is laid out for referenceResolution, and
// the scale factor blends (in log space) between matching the screen's width (0) and height (1).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    static void Describe(TypeBuilder<CanvasScaler>& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Canvas units to pixels for a screen of screenSize pixels.
    static float ScaleFactorFor(Vec2 screenSize, Vec2 reference, float match);
    // Sets the scale factor of the RectTransform beside it for the current screen.
    void Apply();

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
};

} // namespace engine
