#include "framework/ui/loading/LoadingCanvasActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoader.h"

#include <algorithm>

namespace TolvaneFramework::UI::Runtime::Loading {

using Core::SceneManagement::LoadingCanvasRequestEventChannel;
using Core::SceneManagement::SceneLoader;

void LoadingCanvasActivator::Describe(engine::TypeBuilder<LoadingCanvasActivator>& t) {
    t.Field("min", &LoadingCanvasActivator::min)
        .Field("max", &LoadingCanvasActivator::max)
        .Field("background", &LoadingCanvasActivator::background)
        .Field("m", &LoadingCanvasActivator::m)
        .Field("loadingStatus", &LoadingCanvasActivator::loadingStatus);
}

void LoadingCanvasActivator::Awake() {
    // Only this curtain's copy is animated; the shared asset stays as it is.
    if (m)
        m = m->Clone();
    else
        engine::Log::Warning("LoadingCanvasActivator on '{}': no material; the curtain animates nothing",
                             gameObject().Name());
    if (engine::Image* image = background.Get()) image->material = m;
    // Kept for the whole run: the curtain lives in the persistent scene.
    LoadingCanvasRequestEventChannel::OnRequest.Subscribe(
        this, &LoadingCanvasActivator::LoadingCanvasRequestEventChannelOnOnRequest);
}

void LoadingCanvasActivator::LoadingCanvasRequestEventChannelOnOnRequest(bool b) {
    const Status s = loadingStatus;
    if (b && (s == Status::Visible || s == Status::InLerpVisible)) return;
    if (!b && (s == Status::UnVisible || s == Status::InLerpUnVisible)) return;
    if (b) gameObject().SetActive(true);
    // A closing or closed curtain takes every press, so nothing behind it answers one; an opening one
    // lets the next screen's presses through.
    if (engine::Image* image = background.Get()) image->raycastTarget = b;
    // An animation cut short says which way it was going.
    if (s == Status::InLerpVisible)
        LoadingCanvasRequestEventChannel::InvokeSetActive(true);
    else if (s == Status::InLerpUnVisible)
        LoadingCanvasRequestEventChannel::InvokeSetActive(false);
    loadingStatus = b ? Status::InLerpVisible : Status::InLerpUnVisible;
    StopAllRoutines();
    StartRoutine(Activate(b));
}

engine::Routine LoadingCanvasActivator::Activate(bool b) {
    const float currentValue = Radius();
    const float target = b ? min : max;
    const float duration = Duration();
    float percent = 0.0f;
    // The first frame shows the radius the animation starts from.
    SetRadius(currentValue);
    co_await engine::NextFrame{};
    for (;;) {
        percent += engine::Time::DeltaTime() / duration;
        // A zero duration makes percent infinite (or NaN), which ends the animation too.
        if (!(percent < 1.0f)) break;
        SetRadius(currentValue + std::clamp(percent, 0.0f, 1.0f) * (target - currentValue));
        co_await engine::NextFrame{};
    }
    SetRadius(target);
    loadingStatus = b ? Status::Visible : Status::UnVisible;
    LoadingCanvasRequestEventChannel::InvokeSetActive(false);
    if (!b) gameObject().SetActive(false);
}

float LoadingCanvasActivator::Duration() {
    const float duration = SceneLoader::LoadingDuration;
    if (!(duration < 0.0f)) return duration;
    // Counting a negative duration would never reach its end and leave the curtain frozen.
    if (!negativeDurationReported_)
        engine::Log::Warning("LoadingCanvasActivator on '{}': loading duration {} s is negative; the curtain "
                             "moves at once",
                             gameObject().Name(), duration);
    negativeDurationReported_ = true;
    return 0.0f;
}

float LoadingCanvasActivator::Radius() const {
    return m ? m->GetFloat(kRadiusProperty) : 0.0f;
}

void LoadingCanvasActivator::SetRadius(float value) {
    if (m) m->SetFloat(kRadiusProperty, value);
}

} // namespace TolvaneFramework::UI::Runtime::Loading
