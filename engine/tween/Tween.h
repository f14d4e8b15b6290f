#pragma once
// A handle to one tween of the current TweenManager: a small id that reads as
// not running once the tween has finished or was killed. Setters chain and are
// meant for the moment of creation; on a dead handle they do nothing.
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;

enum class LoopType : std::uint8_t {
    Restart, // every loop plays from the start again
    Yoyo,    // every second loop plays backwards
};

struct TweenId {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0; // unique in the process; 0 is no tween

    bool operator==(const TweenId&) const = default;
};

class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    // True while waiting out its delay or playing.
    bool IsRunning() const;
    // Elapsed fraction of the current loop, 1 to 0 on a backward yoyo loop; 0 during the delay.
    float DirectionalProgress() const;
    // Ends the tween where it stands, or with complete first jumps to its end and calls back.
    void Kill(bool complete = false);
    // Forgets the handle (the tween itself runs on).
    void Reset() { id_ = {}; }

    // Seconds of game time before the tween starts; it takes its start value then.
    Tween& SetDelay(float seconds);
    // Number of loops, -1 for endless; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    // The object the tween belongs to: kill-by-target and is-tweening see it, and
    // the tween ends silently once that object is destroyed.
    Tween& SetTarget(const Object& target);
    // Called after every update that moved the value, the last one included.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the tween reaches its end (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);

    bool operator==(const Tween&) const = default;

private:
    TweenId id_;
};

} // namespace engine
