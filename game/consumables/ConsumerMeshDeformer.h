#pragma once
// The car's mouth: opens blend shape 0 of the skin's mouth mesh when a pick-up enters its own (wider)
// detector, closes it when the detector empties, and chews with coloured bursts on every meal of the
// car's consumer. Without a renderer set in data it takes the skin's SkinnedMeshRenderer once the skin
// has arrived under the car (the skin is loaded at run time, after this component is created).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
class GameObject;
}
class CarSkinRequester;
class ConsumableBase;
class ConsumableDetector;
class ConsumerBase;

class ConsumerMeshDeformer : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ConsumerMeshDeformer>& t) {
        t.Field("renderer", &ConsumerMeshDeformer::_renderer)
            .Field("chewParticle", &ConsumerMeshDeformer::chewParticle);
    }

    // The mouth mesh; blend shape 0 opens it (0 closed, 100 open).
    engine::Weak<engine::SkinnedMeshRenderer> _renderer;
    // Played at three of the chew's five steps, tinted in the car's colour.
    engine::Weak<engine::ParticleSystem> chewParticle;

    // True from a chew's start to its last step (a stopped chew leaves it set).
    bool IsChewing() const { return _chewAnimActive; }

    // Finds the detector, the consumer and the skin loader, and subscribes to them.
    void Awake() override;
    // Takes a renderer already under the car, and tints the chew particles one frame later.
    void Start() override;
    // Unsubscribes from everything it subscribed to.
    void OnDestroy() override;

private:
    void DetectorOnOnObjectDetected(ConsumableBase* consumable);
    void DetectorOnOnObjectUnDetected(ConsumableBase* consumable);
    void ConsumerBaseOnOnConsumed();
    void SkinRequesterOnOnSkinSpawned(engine::GameObject* skin);

    engine::Routine UpdateMesh(float start, float end, float duration);
    engine::Routine Chew();
    engine::Routine WaitAndCheckIsChew();
    engine::Routine SetParticleColor();
    void PlayChewParticle();

    engine::Weak<ConsumableDetector> _detector;
    engine::Weak<ConsumerBase> _consumerBase;
    engine::Weak<CarSkinRequester> skinRequester_;
    bool _chewAnimActive = false;
};
