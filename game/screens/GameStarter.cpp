#include "game/screens/GameStarter.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/services/Haptics.h"
#include "engine/ui/PressTarget.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"

namespace TolvaneFramework::UI::Scripts {

using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using Runtime::Settings::CanvasToggleEventChannel;

void GameStarter::ChangeStateToInGame() {
    GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::InGame);
}

void GameStarter::Awake() {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &GameStarter::GameplayStateChangeEventChannelOnOnStateChange);
    CanvasToggleEventChannel::OnToggleRequest.Subscribe(
        this, &GameStarter::CanvasToggleEventChannelOnOnToggleRequest);
}

void GameStarter::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &GameStarter::GameplayStateChangeEventChannelOnOnStateChange);
    CanvasToggleEventChannel::OnToggleRequest.Unsubscribe(
        this, &GameStarter::CanvasToggleEventChannelOnOnToggleRequest);
}

void GameStarter::Update() {
    if (lastState != GameplayStates::Start) return;
    if (isBlocking) return;
    // What closed a panel in this frame (the gamepad's south button on its close button) was the panel's.
    if (engine::Time::FrameCount() == closedFrame) return;
    // A gamepad's south button starts the match from anywhere; it has no point to be blocked at.
    if (engine::Input::KeyPressedThisFrame(engine::keys::kGamepadSouth)) {
        GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::InGame);
        engine::Haptics::LightImpact();
        return;
    }
    // Only the frame of the press-down: a pointer held since before Start does not count.
    if (!engine::Input::PointerPressedThisFrame()) return;
    const engine::Vec2 point = engine::Input::PointerPosition();
    for (const auto& blocker : startBlockers)
        if (Blocks(blocker, point)) return;
    // A press that an interface element takes (a button, the curtain) is that element's.
    if (engine::TopmostPressTaker(point)) return;
    GameplayStateChangeEventChannel::InvokeRequestEvent(GameplayStates::InGame);
    engine::Haptics::LightImpact();
}

bool GameStarter::Blocks(const engine::Weak<engine::RectTransform>& blocker, engine::Vec2 screenPoint) {
    const engine::RectTransform* rect = blocker.Get();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void GameStarter::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    lastState = state;
}

void GameStarter::CanvasToggleEventChannelOnOnToggleRequest(const std::string&, bool isActive) {
    if (isBlocking && !isActive) closedFrame = engine::Time::FrameCount();
    isBlocking = isActive;
}

} // namespace TolvaneFramework::UI::Scripts
