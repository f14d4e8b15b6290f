/*
 * Keeps tweens in reusable slots and plays them once per OnTweens call. Creating one takes a slot,
 * lists its index in active_ and returns an id of index and serial, and calls through a handle
 * must match both. A pass runs Advance, Locate and Apply, then Complete at the end, working from
 * game time since creation rather than adding up frame steps. Callbacks may start or kill tweens
 * midway, so ending only marks a slot Dead, and the sweep that closes OnTweens returns it to the
 * free list.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint64_t g_nextSerial = 1; // process-wide, so a handle never matches a later manager's tween

double Now() {
    return World::CurrentOrNull() ? Time::GameTimePrecise() : 0.0;
}

// This form gives exactly b at t = 1, where a + (b - a) * t could miss it by rounding.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a * (1.0f - t) + b * t;
}
float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

// Runs a callback of a slot while marking it busy, so a kill from inside leaves it in place.
template <class Slot, class Fn, class... Args> void Call(Slot& slot, Fn& fn, Args... args) {
    if (!fn) return;
    ++slot.busy;
    fn(args...);
    --slot.busy;
}

} // namespace

TweenManager::TweenManager(std::size_t reservedSlots) {
    slots_.resize(reservedSlots);
    free_.reserve(reservedSlots);
    active_.reserve(reservedSlots);
    // Pushed from high to low so that slots are handed out from index 0: three slots are stored as
    // 2, 1, 0 and taken from the back.
    for (std::size_t i = reservedSlots; i > 0; --i)
        free_.push_back(static_cast<std::uint32_t>(i - 1));
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    return world ? world->Service<TweenManager>() : nullptr;
}

// ---- creation --------------------------------------------------------------

std::pair<std::uint32_t, TweenManager::Slot*> TweenManager::Allocate(Kind kind, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // A reused slot must not keep the settings or start value of its last tween; the new serial
    // makes old handles to this index fail in Find.
    slot = Slot{};
    slot.serial = g_nextSerial++;
    slot.state = State::Alive;
    slot.kind = kind;
    // A negative or non-finite duration becomes 0, which Locate treats as finished at once.
    slot.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    slot.createdAt = Now();
    active_.push_back(index);
    return {index, &slot};
}

Tween TweenManager::ScaleTo(Transform& target, const Vec3& scale, float duration) {
    auto [index, slot] = Allocate(Kind::Scale, duration);
    slot->target = target.Id();
    slot->transform = &target;
    slot->to = scale;
    return Tween(TweenId{index, slot->serial});
}

Tween TweenManager::PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    auto [index, slot] = Allocate(Kind::Punch, duration);
    slot->target = target.Id();
    slot->transform = &target;
    slot->to = punch;
    slot->vibrato = vibrato;
    slot->elasticity = elasticity;
    slot->ease = Ease::Linear; // the punch carries its own shape
    return Tween(TweenId{index, slot->serial});
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto [index, slot] = Allocate(Kind::Float, duration);
    slot->fromValue = from;
    slot->toValue = to;
    slot->onValue = std::move(onValue);
    return Tween(TweenId{index, slot->serial});
}

// ---- look-up and settings --------------------------------------------------

TweenManager::Slot* TweenManager::Find(TweenId id) {
    if (id.serial == 0 || id.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.slot];
    // A killed tween keeps its serial until the sweep, so the state is checked too.
    return slot.serial == id.serial && slot.state == State::Alive ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

float TweenManager::DirectionalProgress(TweenId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->progress : 0.0f;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    if (Slot* slot = Find(id)) slot->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void TweenManager::SetLoops(TweenId id, int loops, LoopType type) {
    if (Slot* slot = Find(id)) {
        slot->loops = loops < 0 ? -1 : std::max(loops, 1);
        slot->loopType = type;
    }
}

void TweenManager::SetEase(TweenId id, Ease ease) {
    if (Slot* slot = Find(id)) slot->ease = ease;
}

void TweenManager::SetTarget(TweenId id, const Object& target) {
    // Only ownership changes: a scale or punch tween still drives the transform it was created
    // with.
    if (Slot* slot = Find(id)) slot->target = target.Id();
}

void TweenManager::SetOnUpdate(TweenId id, std::function<void()> callback) {
    if (Slot* slot = Find(id)) slot->onUpdate = std::move(callback);
}

void TweenManager::SetOnComplete(TweenId id, std::function<void()> callback) {
    if (Slot* slot = Find(id)) slot->onComplete = std::move(callback);
}

bool TweenManager::IsTweening(const Object& target) const {
    const ObjectId id = target.Id();
    for (std::uint32_t index : active_) {
        const Slot& slot = slots_[index];
        if (slot.state == State::Alive && slot.target == id) return true;
    }
    return false;
}

std::size_t TweenManager::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        active_.begin(), active_.end(), [&](std::uint32_t i) { return slots_[i].state == State::Alive; }));
}

// ---- ending ----------------------------------------------------------------

void TweenManager::MarkDead(Slot& slot) {
    // The slot stays in active_ with its index reserved until the sweep in OnTweens releases it.
    slot.state = State::Dead;
    slot.transform.Reset();
    if (slot.busy == 0) { // a running callback must not be destroyed under its own feet
        slot.onValue = nullptr;
        slot.onUpdate = nullptr;
        slot.onComplete = nullptr;
    }
}

void TweenManager::Release(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.onValue = nullptr;
    slot.onUpdate = nullptr;
    slot.onComplete = nullptr;
    slot.serial = 0;
    slot.state = State::Free;
    free_.push_back(index);
}

void TweenManager::Kill(TweenId id, bool complete) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (!complete || TargetGone(*slot)) {
        MarkDead(*slot);
        return;
    }
    const double played = std::max(Now() - slot->createdAt - slot->delay, 0.0);
    Position end = Locate(*slot, played);
    if (!end.done) { // an endless tween ends with its current loop
        end.fraction = 1.0f;
        end.done = true;
    }
    Complete(*slot, end);
}

int TweenManager::Kill(const Object& target, bool complete) {
    const ObjectId id = target.Id();
    int killed = 0;
    const std::size_t count = active_.size(); // tweens started by completions live on
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[active_[i]];
        // A completion callback may already have killed a later tween in the list.
        if (slot.state != State::Alive || slot.target != id) continue;
        Kill(TweenId{active_[i], slot.serial}, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
    for (std::uint32_t index : active_)
        if (slots_[index].state == State::Alive) MarkDead(slots_[index]);
}

// ---- the frame -------------------------------------------------------------

bool TweenManager::TargetGone(const Slot& slot) {
    // An unset target id is skipped, so a Float tween needs no owner.
    if (slot.target && !Object::IsAlive(slot.target)) return true;
    return slot.kind != Kind::Float && !slot.transform;
}

TweenManager::Position TweenManager::Locate(const Slot& slot, double played) const {
    const int lastLoop = slot.loops > 0 ? slot.loops - 1 : 0;
    Position position{1.0f, false, true};
    int loop = lastLoop;
    // With duration 2 and 3 loops, 5 seconds played give loop 2 at fraction 0.5; at 6 seconds the
    // branch is skipped and the tween is done at fraction 1 of loop 2. A zero duration also skips
    // it, even for endless loops, which avoids dividing by zero.
    if (slot.duration > 0.0f &&
        (slot.loops < 0 || played < static_cast<double>(slot.duration) * slot.loops)) {
        const double loops = std::floor(played / slot.duration);
        // Capped before the cast, since a double beyond int's range has no defined conversion.
        loop = static_cast<int>(std::min(loops, 1e9));
        position.fraction = static_cast<float>((played - loops * slot.duration) / slot.duration);
        position.fraction = std::clamp(position.fraction, 0.0f, 1.0f);
        position.done = false;
    }
    // Loops count from 0, so odd ones play backwards; a yoyo of 2 loops ends on loop 1 and so at
    // its start value.
    position.backward = slot.loopType == LoopType::Yoyo && loop % 2 == 1;
    return position;
}

void TweenManager::Apply(Slot& slot, const Position& position) {
    if (!slot.started) { // the start value is the one found when the delay is over
        slot.started = true;
        if (slot.kind != Kind::Float) slot.from = slot.transform->LocalScale();
    }
    // At fraction 0.25 a backward loop uses t = 0.75; easing is applied after the flip, so the way
    // back retraces the same curve.
    const float t = position.backward ? 1.0f - position.fraction : position.fraction;
    slot.progress = t;
    const float eased = Evaluate(slot.ease, t);
    switch (slot.kind) {
    case Kind::Scale:
        slot.transform->SetLocalScale(Mix(slot.from, slot.to, eased));
        break;
    case Kind::Punch:
        // Added to the starting scale, and since PunchOffset is 0 at both ends the punch returns
        // to it.
        slot.transform->SetLocalScale(slot.from +
                                      slot.to * PunchOffset(eased, slot.vibrato, slot.elasticity));
        break;
    case Kind::Float:
        Call(slot, slot.onValue, Mix(slot.fromValue, slot.toValue, eased));
        break;
    }
}

void TweenManager::Complete(Slot& slot, const Position& position) {
    Apply(slot, position);
    // onValue may have killed the tween, in which case neither later callback is due.
    if (slot.state != State::Alive) return;
    Call(slot, slot.onUpdate);
    if (slot.state != State::Alive) return;
    // Moved out first because MarkDead may clear the callbacks; the slot is dead before the call,
    // so a Kill from inside it finds nothing to complete twice.
    std::function<void()> onComplete = std::move(slot.onComplete);
    MarkDead(slot);
    if (onComplete) onComplete();
}

void TweenManager::Advance(Slot& slot, double now) {
    if (TargetGone(slot)) {
        MarkDead(slot);
        return;
    }
    // Created at 10 with a delay of 0.5, a tween has played 0.25 at 10.75, so the time past the
    // delay is not lost.
    const double played = now - slot.createdAt - slot.delay;
    if (played < 0.0) return;
    const Position position = Locate(slot, played);
    if (position.done) {
        Complete(slot, position);
        return;
    }
    Apply(slot, position);
    if (slot.state == State::Alive) Call(slot, slot.onUpdate);
}

void TweenManager::OnTweens() {
    const double now = Now();
    const std::size_t count = active_.size(); // tweens started during the pass play from the next frame
    // Indexed rather than iterated because callbacks can append to active_.
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[active_[i]];
        if (slot.state == State::Alive) Advance(slot, now);
    }
    // Slots are freed only after the pass, so no index is reused while the loop runs.
    std::erase_if(active_, [&](std::uint32_t index) {
        if (slots_[index].state != State::Dead) return false;
        Release(index);
        return true;
    });
}

} // namespace engine
