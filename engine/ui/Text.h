#pragma once
// A UI text label: the string to show, its colour, size and alignment in its rectangle.
// Drawing comes with the UI renderer; until then it only holds what is to be drawn.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

#include <string>

namespace engine {

// Where the text sits in its rectangle, as a 3 x 3 grid.
enum class TextAlignment : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

class Text : public Behaviour {
public:
    static void Describe(TypeBuilder<Text>& t);

    std::string text;
    Vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    // Canvas units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace engine
