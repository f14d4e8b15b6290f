#pragma once
// Death source for a fall: while the gameplay state is InGame, checks every 0.3 s that there is
// ground within one unit below the car and reports when there is none.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "framework/core/states/GameplayStates.h"
#include "game/common/IDeathSource.h"

class GroundDetector : public engine::Behaviour, public IDeathSource {
public:
    static void Describe(engine::TypeBuilder<GroundDetector>& t) {
        t.Field("groundMask", &GroundDetector::groundMask);
    }

    // Checks run; true exactly while the announced state is InGame.
    bool IsActive = false;
    // The layers that count as ground.
    int groundMask = 0;

    bool IsDeadAlready() const override { return _isDeadAlready; }
    void SetIsDeadAlready(bool isDeadAlready) override { _isDeadAlready = isDeadAlready; }
    engine::Event<IDeathSource*>& OnDeath() override { return onDeath_; }
    bool IsGroundSource() const override;

    // Starts the check routine, which first subscribes to the state announcements.
    void Start() override;
    void OnDestroy() override;

    // InGame switches the checks on, any other state off.
    void GameplayStateChangeEventChannelOnOnStateChange(
        TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates state);

private:
    engine::Routine CheckGround();
    // Whether the ray from one unit above to one unit below the detector meets the ground.
    bool IsAboveGround() const;

    bool _isDeadAlready = false;
    engine::Event<IDeathSource*> onDeath_;
};
