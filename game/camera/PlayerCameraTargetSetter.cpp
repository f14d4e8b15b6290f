/*
 * Steers one virtual camera from two events: the spawner's announcement sets its targets, and the
 * followed car's death clears them. Awake must find the camera before an announcement arrives,
 * because the handler does nothing without one. targetDeath_ remembers which trigger is
 * subscribed, so at most one car is watched at a time.
 */
#include "game/camera/PlayerCameraTargetSetter.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/cars/PlayerSpawner.h"
#include "game/common/CharacterDeathEventTrigger.h"

void PlayerCameraTargetSetter::Awake() {
    _virtualCamera = GetComponent<engine::VirtualCamera>();
    if (!_virtualCamera)
        engine::Log::Warning("PlayerCameraTargetSetter on '{}': no VirtualCamera on the object; no camera "
                             "follows the car",
                             gameObject().Name());
    PlayerSpawner::OnPlayerSpawned.Subscribe(this, &PlayerCameraTargetSetter::PlayerSpawnerOnOnPlayerSpawned);
}

void PlayerCameraTargetSetter::OnDestroy() {
    // The spawner's event is static and can outlive this component, so the subscription is taken
    // back here.
    PlayerSpawner::OnPlayerSpawned.Unsubscribe(this,
                                               &PlayerCameraTargetSetter::PlayerSpawnerOnOnPlayerSpawned);
    StopWatchingTarget();
}

void PlayerCameraTargetSetter::PlayerSpawnerOnOnPlayerSpawned(engine::Transform* car) {
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (!camera) return;
    camera->SetFollow(car);
    camera->SetLookAt(car);
    // The old car's trigger is released before targetDeath_ is overwritten; otherwise the old
    // car's death would clear the new car's targets.
    StopWatchingTarget();
    // A null car has by now cleared both targets and ended the watch.
    if (!car) return;
    targetDeath_ = car->gameObject().GetComponent<CharacterDeathEventTrigger>();
    if (CharacterDeathEventTrigger* trigger = targetDeath_.Get())
        trigger->OnDeath.Subscribe(this, &PlayerCameraTargetSetter::TargetOnOnDeath);
}

void PlayerCameraTargetSetter::TargetOnOnDeath(bool) {
    StopWatchingTarget();
    if (engine::VirtualCamera* camera = _virtualCamera.Get()) {
        camera->SetFollow(nullptr);
        camera->SetLookAt(nullptr);
    }
}

// Can be called repeatedly: after the first call the handle is empty and nothing is unsubscribed.
void PlayerCameraTargetSetter::StopWatchingTarget() {
    if (CharacterDeathEventTrigger* trigger = targetDeath_.Get())
        trigger->OnDeath.Unsubscribe(this, &PlayerCameraTargetSetter::TargetOnOnDeath);
    targetDeath_ = nullptr;
}
