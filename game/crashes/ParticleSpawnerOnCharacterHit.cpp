/*
 * Plays a burst under a car that collides with this object.
 */
#include "game/crashes/ParticleSpawnerOnCharacterHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CharacterDeathEventTrigger.h"

void ParticleSpawnerOnCharacterHit::OnCollisionEnter(const engine::Collision& collision) {
    // The body's object comes first, because the collider touched may be a child of the car.
    engine::GameObject* hit = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!hit || !hit->GetComponent<CharacterDeathEventTrigger>()) return;
    engine::ParticleSystem* particles = _particleSystem.Get();
    if (!particles) return;
    const engine::Vec3 at = hit->transform().Position();
    // A car at (3, 1.2, 7) gets its burst at (3, 0, 7).
    particles->transform().SetPosition({at.x, 0.0f, at.z});
    particles->Play();
}
