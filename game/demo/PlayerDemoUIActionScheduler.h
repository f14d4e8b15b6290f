#pragma once
// The demo's scheduler: starts the character's drag movement when the match enters InGame and
// stops it at Win or Lose.
#include "engine/core/Reflection.h"
#include "framework/core/actions/ActionSchedulerBase.h"
#include "framework/core/states/GameplayStates.h"

namespace TolvaneFramework::UI::Examples {

class PlayerDemoUIActionScheduler : public Core::Actions::ActionSchedulerBase {
public:
    static void Describe(engine::TypeBuilder<PlayerDemoUIActionScheduler>&) {}

    // Subscribes to the gameplay state announcements.
    void Awake() override;
    void OnDestroy() override;

private:
    void ActivateInitialMovement(Core::Runtime::States::Gameplay::GameplayStates obj);
};

} // namespace TolvaneFramework::UI::Examples
