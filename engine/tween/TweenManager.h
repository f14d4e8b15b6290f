#pragma once
// Runs every tween at the tweens step of the frame, on scaled game time. Tween
// slots are reused, so running tweens cost no allocation per frame. The host
// creates one and registers it as the World's service.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <functional>
#include <vector>

namespace engine {

class Transform;

class TweenManager final : public Subsystem {
public:
    explicit TweenManager(std::size_t reservedSlots = 64);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current World's manager, or nullptr.
    static TweenManager* CurrentOrNull();

    // Local scale from its value at the start to scale (default ease out-quad).
    Tween ScaleTo(Transform& target, const Vec3& scale, float duration);
    // Local scale swings out by punch and springs back to where it started (linear time).
    Tween PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // A float from one value to another, handed to onValue on every update.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Every live tween of the target, in delay or playing.
    bool IsTweening(const Object& target) const;
    // Kills every tween of the target; returns how many.
    int Kill(const Object& target, bool complete = false);
    // Kills everything, without completing.
    void KillAll();
    std::size_t RunningCount() const;

    // Operations behind Tween handles.
    bool IsRunning(TweenId id) const { return Find(id) != nullptr; }
    float DirectionalProgress(TweenId id) const;
    void Kill(TweenId id, bool complete = false);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetEase(TweenId id, Ease ease);
    void SetTarget(TweenId id, const Object& target);
    void SetOnUpdate(TweenId id, std::function<void()> callback);
    void SetOnComplete(TweenId id, std::function<void()> callback);

    void OnTweens() override;

private:
    enum class Kind : std::uint8_t { Scale, Punch, Float };
    enum class State : std::uint8_t { Free, Alive, Dead };

    struct Slot {
        std::uint64_t serial = 0;
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool started = false;
        int busy = 0; // callbacks of this slot on the stack
        int loops = 1;
        int vibrato = 10;
        float elasticity = 1.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        float progress = 0.0f;
        double createdAt = 0.0;
        ObjectId target;
        Weak<Transform> transform;
        Vec3 from{0.0f}, to{0.0f};
        float fromValue = 0.0f, toValue = 0.0f;
        std::function<void(float)> onValue;
        std::function<void()> onUpdate, onComplete;
    };
    struct Position {
        float fraction; // into the loop, by time
        bool backward;
        bool done;
    };

    Slot* Find(TweenId id);
    const Slot* Find(TweenId id) const;
    std::pair<std::uint32_t, Slot*> Allocate(Kind kind, float duration);
    Position Locate(const Slot& slot, double played) const;
    void Advance(Slot& slot, double now);
    void Apply(Slot& slot, const Position& position);
    void Complete(Slot& slot, const Position& position);
    void MarkDead(Slot& slot);
    void Release(std::uint32_t index);
    static bool TargetGone(const Slot& slot);

    std::deque<Slot> slots_; // a deque: slots stay put while callbacks add tweens
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_; // in creation order
};

} // namespace engine
