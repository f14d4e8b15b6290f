#pragma once
// A hand picture that follows the pointer on a screen-space canvas and fades in while the pointer is
// held. It removes its own object at the end of its first frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace TolvaneFramework::UI::Runtime {

class CPIHand : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CPIHand>&) {}

    engine::Weak<engine::Image> image;
    float fill = 0.0f;
    engine::Vec4 black{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};

    void Start() override;
    // Follows the pointer and moves the tint towards white while held, black otherwise.
    void Update() override;
};

} // namespace TolvaneFramework::UI::Runtime
