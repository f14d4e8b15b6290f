/*
 * Links the WallHitDetector's death event to a particle system for as long as this component
 * lives.
 */
#include "game/crashes/ParticleSpawnerOnCarHit.h"

#include "engine/core/GameObject.h"
#include "game/crashes/WallHitDetector.h"

void ParticleSpawnerOnCarHit::Awake() {
    // Looked up on this very object, not on the root, so both components must sit together.
    _detector = GetComponent<WallHitDetector>();
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Subscribe(this, &ParticleSpawnerOnCarHit::DetectorOnOnCarHit);
}

void ParticleSpawnerOnCarHit::OnDestroy() {
    if (WallHitDetector* detector = _detector.Get())
        detector->OnDeath().Unsubscribe(this, &ParticleSpawnerOnCarHit::DetectorOnOnCarHit);
}

void ParticleSpawnerOnCarHit::DetectorOnOnCarHit(IDeathSource*) {
    if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play();
}
