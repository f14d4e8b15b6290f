#pragma once
// A UI image: a sprite tinted by a colour, drawn with a material, partly filled by fillAmount.
// Drawing comes with the renderer; until then it only holds what is to be drawn.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace engine {

class Image : public Behaviour {
public:
    static void Describe(TypeBuilder<Image>& t);

    Vec4 color{1.0f};
    // Read from a definition key; copies of the image share it.
    std::shared_ptr<Material> material;
    std::string sprite; // sprite key; empty draws a plain rectangle
    float fillAmount = 1.0f;
};

} // namespace engine
