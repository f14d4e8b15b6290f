#pragma once
// Obstacle burst: when a car's root (the object carrying its death trigger) runs into this obstacle's
// collider, the particle system moves below the car at ground level and plays, whether the car dies or not.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

class ParticleSpawnerOnCharacterHit : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ParticleSpawnerOnCharacterHit>& t) {
        t.Field("_particleSystem", &ParticleSpawnerOnCharacterHit::_particleSystem);
    }

    engine::Weak<engine::ParticleSystem> _particleSystem;

    // A hit object that itself carries a CharacterDeathEventTrigger gets the burst; ancestors don't count.
    void OnCollisionEnter(const engine::Collision& collision) override;
};
