#pragma once
// The start screen's hint for a first run: its object shows until a match has been played to its end,
// which is stored in the preference store under its own key, so later runs start without it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "framework/core/states/GameplayStates.h"

class FirstRunHint : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<FirstRunHint>&) {}

    static constexpr const char* kPlayedKey = "Hint/FirstMatchPlayed";

    void Awake() override;
    void OnDestroy() override;

private:
    void OnStateChange(TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates state);
};
