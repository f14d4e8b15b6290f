#pragma once
// Points the virtual camera on its object at the car the spawner announces: the player's car, or the
// first computer car when there is no player. A later announcement replaces the targets. When that car
// dies the camera lets it go and holds its view, so a car falling off the floor takes no camera down.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class Transform;
class VirtualCamera;
} // namespace engine

class CharacterDeathEventTrigger;

class PlayerCameraTargetSetter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PlayerCameraTargetSetter>&) {}

    // Finds the virtual camera and listens to the spawner.
    void Awake() override;
    void OnDestroy() override;

private:
    // Follow target first, then look-at target, both the car.
    void PlayerSpawnerOnOnPlayerSpawned(engine::Transform* car);
    // Drops both targets; the camera stays where it is.
    void TargetOnOnDeath(bool isGround);
    void StopWatchingTarget();

    engine::Weak<engine::VirtualCamera> _virtualCamera;
    engine::Weak<CharacterDeathEventTrigger> targetDeath_; // the followed car's death trigger
};
