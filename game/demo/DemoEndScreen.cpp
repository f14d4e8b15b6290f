/*
 * Shows the result of a match. The state channel's Win or Lose announcement only triggers the
 * showing; the state held by GameplayStateSetter picks the panel and the text.
 */
#include "game/demo/DemoEndScreen.h"

#include "engine/trace/Trace.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

void DemoEndScreen::Awake() {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &DemoEndScreen::GameplayStateChangeEventChannelOnOnStateChange);
    // Comes after subscribing, since the announcement is what brings the hidden object back.
    gameObject().SetActive(false);
}

void DemoEndScreen::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &DemoEndScreen::GameplayStateChangeEventChannelOnOnStateChange);
}

void DemoEndScreen::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    if (state == GameplayStates::Win || state == GameplayStates::Lose) Show();
}

void DemoEndScreen::Show() {
    gameObject().SetActive(true);
    // The held state decides, as on the game's end screen, not the announced one.
    const GameplayStates held = GameplayStateSetter::State();
    // WaitForWin counts as success too, so a held state that has not yet reached Win still shows
    // the winning panel. Every other held state shows failure.
    success_ = held == GameplayStates::Win || held == GameplayStates::WaitForWin;
    // Both panels are set each time, so a repeated showing leaves no earlier result visible.
    if (engine::GameObject* panel = successPanel.Get()) panel->SetActive(success_);
    if (engine::GameObject* panel = failurePanel.Get()) panel->SetActive(!success_);
    if (engine::Text* label = resultText.Get()) label->text = success_ ? successText : failureText;
    engine::Trace::Write("end_screen", {{"success", success_}});
}
