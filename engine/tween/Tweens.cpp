/*
 * Forwards each call to the tween manager of the current World, looked up afresh every time, so no
 * pointer is kept here. Starts go through Manager, which logs when there is none; queries and
 * kills look it up themselves and answer false or 0 without a log line.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Returns null after logging, so each start must test the result; a null target only changes the
// name in the message.
TweenManager* Manager(const char* what, const Transform* target) {
    TweenManager* manager = TweenManager::CurrentOrNull();
    if (!manager)
        Log::Error("Tween not started: no tween manager for {} on '{}'", what,
                   target ? target->gameObject().Name() : std::string("(no object)"));
    return manager;
}

} // namespace

Tween Tweens::ScaleTo(Transform& target, const Vec3& scale, float duration) {
    TweenManager* manager = Manager("ScaleTo", &target);
    return manager ? manager->ScaleTo(target, scale, duration) : Tween();
}

Tween Tweens::PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
    TweenManager* manager = Manager("PunchScale", &target);
    return manager ? manager->PunchScale(target, punch, duration, vibrato, elasticity) : Tween();
}

// A plain float has no object to name, hence the null target. Without a manager onValue is dropped
// and never called.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenManager* manager = Manager("Float", nullptr);
    return manager ? manager->Float(from, to, duration, std::move(onValue)) : Tween();
}

bool Tweens::IsTweening(const Object& target) {
    TweenManager* manager = TweenManager::CurrentOrNull();
    return manager && manager->IsTweening(target);
}

int Tweens::Kill(const Object& target, bool complete) {
    TweenManager* manager = TweenManager::CurrentOrNull();
    return manager ? manager->Kill(target, complete) : 0;
}

} // namespace engine
