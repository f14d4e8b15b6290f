#pragma once
// Points the virtual camera on its object at the car the spawner announces: the player's car, or the
// first computer car when there is no player. A later announcement replaces the targets.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class Transform;
class VirtualCamera;
} // namespace engine

class PlayerCameraTargetSetter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PlayerCameraTargetSetter>&) {}

    // Finds the virtual camera and listens to the spawner.
    void Awake() override;
    void OnDestroy() override;

private:
    // Follow target first, then look-at target, both the car.
    void PlayerSpawnerOnOnPlayerSpawned(engine::Transform* car);

    engine::Weak<engine::VirtualCamera> _virtualCamera;
};
