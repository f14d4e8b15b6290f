#pragma once
// Lets a freshly loaded game scene begin: one second after its first frame it asks for the state
// Start and for the loading curtain to open.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace TolvaneFramework::UI::Examples {

class UIDemoLoadingDisabler : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UIDemoLoadingDisabler>&) {}

    static constexpr float kDelaySeconds = 1.0f;

    // Starts the delayed requests.
    void Start() override;

private:
    engine::Routine DisableLoading();
};

} // namespace TolvaneFramework::UI::Examples
