/*
 * Runs the eating cycle as two routines: ConsumeRoutine handles the collider, the effect, the
 * parking and the return, and waits in between for VisualConsumeRoutine, which moves and shrinks
 * the visual. isConsumed_ is set first and cleared last, so it covers the whole cycle, while
 * radiusTaken_ tells whether the sphere is owed its radius. Both routines hold the eater weakly,
 * since it may vanish during any wait. OnDisable does the same restoring when the cycle is cut
 * short.
 */
#include "game/consumables/ConsumableBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/trace/Trace.h"
#include "game/consumables/ConsumerBase.h"

#include <algorithm>

namespace {

// Far outside any arena: an eaten pick-up waits here.
const engine::Vec3 kParkedPosition{0.0f, 0.0f, -100.0f};
constexpr float kParkedSeconds = 5.0f;
constexpr float kSwallowDuration = 0.3f;
// Each frame of the swallow closes at most this share (times its progress) of the offset to the eater.
constexpr float kSwallowPull = 0.1f;

void TracePlace(std::string_view event, const engine::GameObject& item) {
    const engine::Vec3 p = item.transform().Position();
    engine::Trace::Write(event, {{"item", item.Name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
}

} // namespace

void ConsumableBase::Awake() {
    initialPos = transform().Position();
    _consumeCollider = GetComponent<engine::SphereCollider>();
    const std::string& name = gameObject().Name();
    if (!_consumeCollider)
        engine::Log::Warning(
            "Consumable '{}': no SphereCollider on its object; eating leaves its trigger as it is", name);
    if (!visual) engine::Log::Warning("Consumable '{}': no visual is set; its swallow shows nothing", name);
}

// Callers test IsConsumed first: a second cycle started over a running one would remember the
// already zeroed radius.
void ConsumableBase::Consume(ConsumerBase& consumer) {
    StartRoutine(ConsumeRoutine(engine::Weak<ConsumerBase>(&consumer)));
}

engine::Routine ConsumableBase::ConsumeRoutine(engine::Weak<ConsumerBase> consumer) {
    // Set before the first wait, so the caller can read the mark as soon as Consume returns.
    isConsumed_ = true;
    co_await engine::WaitForFixedUpdate{};

    if (engine::SphereCollider* sphere = _consumeCollider.Get()) {
        rememberedRadius_ = sphere->Radius();
        radiusTaken_ = true;
        sphere->SetRadius(0.0f); // the eater's detector sees it leave
    }
    if (engine::ParticleSystem* particle = consumeParticle.Get()) {
        particle->Play();
        engine::Trace::Write("eat_effect", {{"item", gameObject().Name()}});
    }
    // An eater that is gone by now gets no effect, but the cycle still runs to its end.
    if (ConsumerBase* eater = consumer.Get()) ApplyEffect(*eater);
    const engine::RoutineHandle swallow = StartRoutine(VisualConsumeRoutine(consumer));
    co_await engine::WaitForRoutine{swallow};

    // Parking comes before ResetVisual, so the visual regains its full size far away and not at
    // the spot where it was eaten.
    transform().SetPosition(kParkedPosition);
    ResetVisual();
    engine::Trace::Write("park", {{"item", gameObject().Name()}});
    co_await engine::WaitForSeconds{kParkedSeconds};

    if (engine::SphereCollider* sphere = _consumeCollider.Get(); sphere && radiusTaken_)
        sphere->SetRadius(rememberedRadius_);
    radiusTaken_ = false;
    transform().SetPosition(initialPos);
    isConsumed_ = false;
    TracePlace("restore", gameObject());
}

engine::Routine ConsumableBase::VisualConsumeRoutine(engine::Weak<ConsumerBase> consumer) {
    engine::GameObject* shown = visual.Get();
    ConsumerBase* eater = consumer.Get();
    if (!shown || !eater) co_return;
    // The visual's place in the eater's space, as if it had become the eater's child keeping its world
    // placement; it is put back into world space from there each frame.
    const engine::Transform& mouth = eater->transform();
    engine::Vec3 local = mouth.InverseTransformPoint(shown->transform().Position());
    const engine::Quat turn = glm::inverse(mouth.Rotation()) * shown->transform().Rotation();
    float t = 0.0f;
    while (t <= kSwallowDuration) {
        shown = visual.Get();
        eater = consumer.Get();
        if (!shown || !eater) co_return; // the eater went: the visual is made whole when parked
        const float u = t / kSwallowDuration;
        // The share applies to what is left of the offset: at half time u is 0.5 and a frame
        // closes 5% of it. The offset need not reach zero, because the shrinking scale makes the
        // visual vanish anyway.
        local = local + (engine::Vec3(0.0f) - local) * std::clamp(u * kSwallowPull, 0.0f, 1.0f);
        const engine::Transform& follow = eater->transform();
        engine::Transform& v = shown->transform();
        v.SetPositionAndRotation(follow.TransformPoint(local), follow.Rotation() * turn);
        // The visual is still a child of the pick-up, so the pick-up's own scale is divided out.
        // With an eater scale of 2, a pick-up scale of 4 and u at 0.5, the local scale is 0.25 and
        // the world scale 1.
        v.SetLocalScale(follow.LossyScale() * (1.0f - std::clamp(u, 0.0f, 1.0f)) / transform().LossyScale());
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

void ConsumableBase::ResetVisual() {
    engine::GameObject* shown = visual.Get();
    if (!shown) return;
    engine::Transform& v = shown->transform();
    if (v.Parent() != &transform()) v.SetParent(&transform(), true);
    v.SetLocalScale(engine::Vec3(1.0f));
    v.SetLocalPosition(engine::Vec3(0.0f));
}

void ConsumableBase::OnDisable() {
    if (!isConsumed_) return;
    // Stopped first, so no suspended routine can resume later and park the restored pick-up.
    StopAllRoutines();
    ResetVisual();
    // When the cycle ends before its first physics step, radiusTaken_ is still false and the
    // sphere keeps the radius it has.
    if (engine::SphereCollider* sphere = _consumeCollider.Get(); sphere && radiusTaken_)
        sphere->SetRadius(rememberedRadius_);
    radiusTaken_ = false;
    transform().SetPosition(initialPos);
    isConsumed_ = false;
}
