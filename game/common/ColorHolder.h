#pragma once
// The car's colour, on the car's root object: the spawner writes it; trails, skin and particles read it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class ColorHolder : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ColorHolder>& t) { t.Field("color", &ColorHolder::color); }

    // Red, green, blue, alpha; all 0 when not set.
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};

    void SetColor(const engine::Color& newColor) { color = newColor; }
};
