#pragma once
// Starting and querying tweens on the current TweenManager, for components.
// Without a manager a start logs an error and returns a handle that is not running.
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // Local scale to scale over duration seconds (ease out-quad).
    static Tween ScaleTo(Transform& target, const Vec3& scale, float duration);
    // Local scale punched out by punch, swinging vibrato times, back to the start.
    static Tween PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // A float from one value to another, handed to onValue on every update.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    static bool IsTweening(const Object& target);
    // Kills every tween of the target; returns how many.
    static int Kill(const Object& target, bool complete = false);
};

} // namespace engine
