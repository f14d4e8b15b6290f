/*
 * Animates the mouth from three signals: an arrival opens it, an emptied detector closes it and a
 * meal makes it chew. Each starts a routine on this component that ends up in UpdateMesh, the one
 * place that writes the blend shape weight. Opening and chewing first stop the routines already
 * running, while closing waits to see whether a chew has taken over. The mesh may arrive after
 * Awake, so it is looked up through the weak _renderer whenever it is needed.
 */
#include "game/consumables/ConsumerMeshDeformer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/cars/CarSkinRequester.h"
#include "game/common/ColorHolder.h"
#include "game/consumables/ConsumableBase.h"
#include "game/consumables/ConsumableDetector.h"
#include "game/consumables/ConsumerBase.h"

#include <algorithm>

namespace {

constexpr float kOpen = 100.0f;
constexpr float kOpenDuration = 0.25f;

struct ChewStep {
    bool burst;
    float from, to, seconds;
};
// Each step starts at the weight where the one before ended: 100, 0, 50, 0, 30, 0. The bursts fall
// on the closing steps, and the durations add up to 1.05 s, slightly more in play because each
// tween ends on a whole frame.
constexpr ChewStep kChewSteps[] = {
    {true, 100.0f, 0.0f, 0.25f}, {false, 0.0f, 50.0f, 0.2f}, {true, 50.0f, 0.0f, 0.15f},
    {false, 0.0f, 30.0f, 0.25f}, {true, 30.0f, 0.0f, 0.2f},
};

} // namespace

void ConsumerMeshDeformer::Awake() {
    _detector = GetComponent<ConsumableDetector>();
    _consumerBase = GetComponentInParent<ConsumerBase>();
    if (ConsumableDetector* detector = _detector.Get()) {
        detector->OnObjectDetected.Subscribe(this, &ConsumerMeshDeformer::DetectorOnOnObjectDetected);
        detector->OnObjectUnDetected.Subscribe(this, &ConsumerMeshDeformer::DetectorOnOnObjectUnDetected);
    } else {
        engine::Log::Warning("ConsumerMeshDeformer on '{}': no ConsumableDetector on its object; the mouth "
                             "does not open",
                             gameObject().Name());
    }
    if (ConsumerBase* consumer = _consumerBase.Get())
        consumer->OnConsumed.Subscribe(this, &ConsumerMeshDeformer::ConsumerBaseOnOnConsumed);
    else
        engine::Log::Warning("ConsumerMeshDeformer on '{}': no ConsumerBase on it or above it; the mouth "
                             "does not chew",
                             gameObject().Name());
    // The skin loader matters only when data has set no renderer.
    if (!_renderer.Get()) {
        skinRequester_ = transform().Root()->gameObject().GetComponentInChildren<CarSkinRequester>();
        if (CarSkinRequester* requester = skinRequester_.Get())
            requester->OnSkinSpawned.Subscribe(this, &ConsumerMeshDeformer::SkinRequesterOnOnSkinSpawned);
    }
}

void ConsumerMeshDeformer::Start() {
    if (!_renderer.Get())
        _renderer = transform().Root()->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    StartRoutine(SetParticleColor());
}

void ConsumerMeshDeformer::OnDestroy() {
    if (ConsumableDetector* detector = _detector.Get()) {
        detector->OnObjectDetected.Unsubscribe(this, &ConsumerMeshDeformer::DetectorOnOnObjectDetected);
        detector->OnObjectUnDetected.Unsubscribe(this, &ConsumerMeshDeformer::DetectorOnOnObjectUnDetected);
    }
    if (ConsumerBase* consumer = _consumerBase.Get())
        consumer->OnConsumed.Unsubscribe(this, &ConsumerMeshDeformer::ConsumerBaseOnOnConsumed);
    if (CarSkinRequester* requester = skinRequester_.Get())
        requester->OnSkinSpawned.Unsubscribe(this, &ConsumerMeshDeformer::SkinRequesterOnOnSkinSpawned);
}

void ConsumerMeshDeformer::SkinRequesterOnOnSkinSpawned(engine::GameObject* skin) {
    // The first renderer found is kept for as long as it lives; a later skin does not replace it.
    if (!skin || _renderer.Get()) return;
    _renderer = skin->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!_renderer.Get())
        engine::Log::Warning("ConsumerMeshDeformer on '{}': the skin '{}' has no SkinnedMeshRenderer; the "
                             "mouth does not move",
                             gameObject().Name(), skin->Name());
}

void ConsumerMeshDeformer::DetectorOnOnObjectDetected(ConsumableBase* consumable) {
    // A pick-up already being eaten or parked does not open the mouth.
    if (consumable && consumable->IsConsumed()) return;
    // A closing or chewing tween left running would write the same weight in the same frames.
    StopAllRoutines();
    StartRoutine(UpdateMesh(0.0f, kOpen, kOpenDuration));
}

void ConsumerMeshDeformer::DetectorOnOnObjectUnDetected(ConsumableBase*) {
    StartRoutine(WaitAndCheckIsChew());
}

void ConsumerMeshDeformer::ConsumerBaseOnOnConsumed() {
    StopAllRoutines();
    StartRoutine(Chew());
}

// Time is added before the weight is written, so the last pass is clamped to exactly the end
// value. Opening over 0.25 s with frames of 0.1 s writes 40, 80 and 100, then the loop ends.
// Without a renderer the time still runs, so a chew keeps its pace and a skin arriving midway
// joins in.
engine::Routine ConsumerMeshDeformer::UpdateMesh(float start, float end, float duration) {
    float t = 0.0f;
    while (t <= duration) {
        t += engine::Time::DeltaTime();
        if (engine::SkinnedMeshRenderer* renderer = _renderer.Get())
            renderer->SetBlendShapeWeight(0, start + (end - start) * std::clamp(t / duration, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

engine::Routine ConsumerMeshDeformer::Chew() {
    _chewAnimActive = true;
    for (const ChewStep& step : kChewSteps) {
        if (step.burst) PlayChewParticle();
        // The tween is a routine of this component too, so StopAllRoutines halts it together with
        // the chew that waits for it.
        engine::RoutineHandle tween = StartRoutine(UpdateMesh(step.from, step.to, step.seconds));
        co_await engine::WaitForRoutine{tween};
    }
    _chewAnimActive = false;
}

engine::Routine ConsumerMeshDeformer::WaitAndCheckIsChew() {
    // The two frames give a meal time to start its chew. If one is active, no closing is started
    // here, because the chew's last step ends at 0 by itself.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!_chewAnimActive) StartRoutine(UpdateMesh(kOpen, 0.0f, kOpenDuration));
}

engine::Routine ConsumerMeshDeformer::SetParticleColor() {
    // The colour is written from outside this component, so it is read a frame after Start rather
    // than at once. Without a holder above the consumer, the particles keep their own colour.
    co_await engine::NextFrame{};
    engine::ParticleSystem* particles = chewParticle.Get();
    ConsumerBase* consumer = _consumerBase.Get();
    if (!particles || !consumer) co_return;
    if (ColorHolder* holder = consumer->GetComponentInParent<ColorHolder>())
        particles->startColor = holder->color;
}

void ConsumerMeshDeformer::PlayChewParticle() {
    if (engine::ParticleSystem* particles = chewParticle.Get()) particles->Play();
}
