#pragma once
// The demo's goal: the character touching an object named exactly "Win" or "Lose" asks for that
// gameplay state.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace TolvaneFramework::UI::Examples {

class PlayerUIDemoWinner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PlayerUIDemoWinner>&) {}

    // Requests Win or Lose by the other object's name; any other name does nothing.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace TolvaneFramework::UI::Examples
