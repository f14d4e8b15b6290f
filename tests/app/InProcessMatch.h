// A match played in this process from the scene files, as the host plays it, around a World the test
// steps itself: the host's services from the engine's runtime, a fresh data directory each.
#pragma once

#include "app/Boot.h"
#include "app/Host.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DataDirectory.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "tests/app/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

class InProcessMatch {
public:
    using States = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kFrameCap = 60 * 300; // five minutes of game time

    InProcessMatch(const std::string& scene, std::uint64_t seed) {
        engine::Log::SetConsoleEnabled(false);
        engine::RuntimeOptions services;
        services.seed = seed;
        services.preferencesFile = dir_.File(engine::kPreferencesFileName);
        services.sdkDataDirectory = dir_.File("data");
        services.assetsRoot = app::FindAssetsRoot();
        runtime_ = std::make_unique<engine::Runtime>(services);
        options_.headless = true;
        options_.scene = scene;
        dead_.reserve(16); // a death in a counted frame must not grow it
        engine::World& world = runtime_->Start();
        StateChannel::OnStateChange.Subscribe(this, &InProcessMatch::OnStateChange);
        CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &InProcessMatch::OnCharacterDead);
        app::BootApplication(world, app::BootContext{options_, runtime_->Assets()});
    }
    ~InProcessMatch() {
        StateChannel::OnStateChange.Unsubscribe(this, &InProcessMatch::OnStateChange);
        CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &InProcessMatch::OnCharacterDead);
        runtime_.reset();
        engine::Log::SetConsoleEnabled(true);
    }
    InProcessMatch(const InProcessMatch&) = delete;
    InProcessMatch& operator=(const InProcessMatch&) = delete;

    void Step() { runtime_->World().Step(kFrame); }
    // Steps until the state is announced; false when it never is.
    bool RunUntil(States state) {
        for (int frame = 0; frame < kFrameCap && announced_ != state; ++frame)
            Step();
        return announced_ == state;
    }
    // Steps until Win or Lose is announced and returns which.
    std::optional<States> RunToOutcome() {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            Step();
            if (Ended()) return announced_;
        }
        return std::nullopt;
    }
    States Announced() const { return announced_; }
    bool Ended() const { return announced_ == States::Win || announced_ == States::Lose; }
    engine::InputSystem& Input() { return runtime_->Input(); }

    // Every T under the loaded scenes' roots.
    template <class T> std::vector<T*> Find() {
        std::vector<T*> found;
        for (engine::Scene* scene : runtime_->World().LoadedScenes())
            for (engine::GameObject* root : scene->Roots())
                root->GetComponentsInChildren<T>(found);
        return found;
    }
    // Whether the object of this component reported its death.
    bool Dead(const engine::Component& part) const {
        const auto* trigger = part.GetComponent<CharacterDeathEventTrigger>();
        return std::find(dead_.begin(), dead_.end(), trigger) != dead_.end();
    }

private:
    using StateChannel = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
    void OnStateChange(States state) { announced_ = state; }
    void OnCharacterDead(CharacterDeathEventTrigger* trigger) { dead_.push_back(trigger); }

    TempDir dir_;
    app::HostOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    States announced_ = States::Loading;
    std::vector<const CharacterDeathEventTrigger*> dead_;
};

} // namespace apptest
