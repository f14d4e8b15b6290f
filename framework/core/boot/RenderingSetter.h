#pragma once
// Caps the application's frame rate at 60 when it is created.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::Core::Core {

class RenderingSetter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<RenderingSetter>&) {}

    static constexpr int kTargetFrameRate = 60;

    // Sets the target frame rate.
    void Awake() override;
};

} // namespace TolvaneFramework::Core::Core
