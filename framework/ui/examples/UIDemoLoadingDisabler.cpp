/*
 * Runs one delayed coroutine that reaches the rest of the program through two static event
 * channels, so it needs no reference to the objects that answer.
 */
#include "framework/ui/examples/UIDemoLoadingDisabler.h"

#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"

namespace TolvaneFramework::UI::Examples {

void UIDemoLoadingDisabler::Start() {
    StartRoutine(DisableLoading());
}

engine::Routine UIDemoLoadingDisabler::DisableLoading() {
    co_await engine::WaitForSeconds{kDelaySeconds};
    // The state first, so Start is stored before the curtain starts opening.
    using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
    GameplayStateChangeEventChannel::InvokeRequestEvent(
        Core::Runtime::States::Gameplay::GameplayStates::Start);
    // false means open: LoadingCanvasActivator closes on true, and ignores this request if its
    // curtain is already open or opening.
    Core::SceneManagement::LoadingCanvasRequestEventChannel::InvokeRequest(false);
}

} // namespace TolvaneFramework::UI::Examples
