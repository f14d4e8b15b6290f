#pragma once
// The start gate: while the announced state is Start and no panel is open, a press outside every
// start blocker requests InGame and gives a light haptic impact.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/states/GameplayStates.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TolvaneFramework::UI::Scripts {

class GameStarter : public engine::Behaviour {
public:
    using GameplayStates = Core::Runtime::States::Gameplay::GameplayStates;

    static void Describe(engine::TypeBuilder<GameStarter>& t) {
        t.Field("startBlockers", &GameStarter::startBlockers)
            .Method("ChangeStateToInGame", &GameStarter::ChangeStateToInGame);
    }

    // Screen areas in which a press does not start the match.
    std::vector<engine::Weak<engine::RectTransform>> startBlockers;
    // The last state the gameplay state channel announced.
    GameplayStates lastState = GameplayStates::Loading;
    // True while a canvas-toggle request has asked a panel to be open.
    bool isBlocking = false;
    // The frame in which a request last closed a panel: the press that closed it starts nothing.
    std::int64_t closedFrame = -1;

    // Requests InGame in any state, without haptic feedback (for editor bindings).
    void ChangeStateToInGame();

    // Subscribes to the state and canvas-toggle channels.
    void Awake() override;
    void OnDestroy() override;
    // The gate: one request per press in Start.
    void Update() override;

    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);
    // Any panel opening blocks the gate, any panel closing releases it, whatever its prefix.
    void CanvasToggleEventChannelOnOnToggleRequest(const std::string& prefix, bool isActive);

private:
    // Whether a screen point lies inside a blocker; a missing blocker covers nothing.
    static bool Blocks(const engine::Weak<engine::RectTransform>& blocker, engine::Vec2 screenPoint);
};

} // namespace TolvaneFramework::UI::Scripts
