#pragma once
// The demo's end screen until the game's end screen is drawn: hidden from creation, shown at the
// first Win or Lose announcement with its success or failure panel and result text, chosen by the
// state the setter holds. Each showing is noted in the trace as "end_screen".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "framework/core/states/GameplayStates.h"

#include <string>

class DemoEndScreen : public engine::Behaviour {
public:
    using GameplayStates = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

    static void Describe(engine::TypeBuilder<DemoEndScreen>& t) {
        t.Field("successPanel", &DemoEndScreen::successPanel)
            .Field("failurePanel", &DemoEndScreen::failurePanel)
            .Field("resultText", &DemoEndScreen::resultText)
            .Field("successText", &DemoEndScreen::successText)
            .Field("failureText", &DemoEndScreen::failureText);
    }

    engine::Weak<engine::GameObject> successPanel;
    engine::Weak<engine::GameObject> failurePanel;
    engine::Weak<engine::Text> resultText;
    std::string successText = "You win!";
    std::string failureText = "You lose!";

    // Whether the screen is up, and whether it shows success.
    bool IsShown() const { return gameObject().ActiveSelf(); }
    bool ShowsSuccess() const { return success_; }

    // Subscribes to the state announcements (also while hidden), then hides itself.
    void Awake() override;
    void OnDestroy() override;

private:
    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);
    void Show();

    bool success_ = false;
};
