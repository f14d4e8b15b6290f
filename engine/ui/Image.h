#pragma once
// A UI image: a sprite tinted by a colour, drawn with a material, partly filled by fillAmount.
// The renderer's interface pass draws it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a partly filled image shows its share.
enum class FillMethod : int {
    Horizontal = 0, // the left share
    Radial360 = 1,  // a sector clockwise from the top
};

class Image : public Behaviour {
public:
    static void Describe(TypeBuilder<Image>& t);

    // The shown part of the unit square (0, 0 bottom-left) for a fill amount, as triangles, appended.
    static void FillTriangles(FillMethod method, float amount, std::vector<Vec2>& out);
    // A nine-slice drawing of a rectangle: corners of border pixels (at most half the rectangle's
    // smaller side) showing the sprite's corners of uvBorder, edges stretched one way, the middle both.
    // Triangles appended as (x, y, u, v).
    static void NineSliceTriangles(Rect rect, float border, float uvBorder, std::vector<Vec4>& out);

    Vec4 color{1.0f};
    // Read from a definition key; copies of the image share it.
    std::shared_ptr<Material> material;
    std::string sprite; // sprite key; empty draws a plain rectangle
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Above 0: drawn in nine slices whose corners are this many canvas units at any size, so rounded
    // corners keep their radius; the sprite's own corners are a quarter of its side.
    float sliceBorder = 0.0f;
    // Takes presses: a press on it goes to it (or the button it belongs to), not to what lies below.
    bool raycastTarget = false;
};

} // namespace engine
