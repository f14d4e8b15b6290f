#pragma once
// Marks the root of an interface: the images below it are drawn in the order of the canvases'
// sortingOrder (lower first; equal orders in scene order), above everything in the world.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Canvas final : public Behaviour {
public:
    static void Describe(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

    int sortingOrder = 0;
};

} // namespace engine
