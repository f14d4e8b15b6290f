/*
 * Forwards handle calls to the current TweenManager with the stored id; the handle holds no tween
 * state itself. Without a manager, queries read as not running or zero and the other calls do
 * nothing, while setters still return the handle so chains keep working.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Looked up on every call and not cached, since a handle can outlive its manager.
TweenManager* Manager() {
    return TweenManager::CurrentOrNull();
}
} // namespace

bool Tween::IsRunning() const {
    return Manager() && Manager()->IsRunning(id_);
}

float Tween::DirectionalProgress() const {
    return Manager() ? Manager()->DirectionalProgress(id_) : 0.0f;
}

void Tween::Kill(bool complete) {
    if (Manager()) Manager()->Kill(id_, complete);
}

Tween& Tween::SetDelay(float seconds) {
    if (Manager()) Manager()->SetDelay(id_, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Manager()) Manager()->SetLoops(id_, loops, type);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (Manager()) Manager()->SetEase(id_, ease);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (Manager()) Manager()->SetTarget(id_, target);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Manager()) Manager()->SetOnUpdate(id_, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Manager()) Manager()->SetOnComplete(id_, std::move(callback));
    return *this;
}

} // namespace engine
