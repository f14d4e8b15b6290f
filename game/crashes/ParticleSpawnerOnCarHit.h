#pragma once
// Crash burst: plays a particle system when the WallHitDetector on its own object reports a trail hit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

class IDeathSource;
class WallHitDetector;

class ParticleSpawnerOnCarHit : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ParticleSpawnerOnCarHit>& t) {
        t.Field("_particleSystem", &ParticleSpawnerOnCarHit::_particleSystem);
    }

    engine::Weak<engine::ParticleSystem> _particleSystem;

    // Subscribes to the detector on its own object.
    void Awake() override;
    // Unsubscribes, if the detector is still there.
    void OnDestroy() override;

private:
    void DetectorOnOnCarHit(IDeathSource* source);

    engine::Weak<WallHitDetector> _detector;
};
