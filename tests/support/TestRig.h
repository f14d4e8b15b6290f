#pragma once
// The engine's services for one test, made by the same runtime as the host's: only the services the
// test asks for (none by default, so nothing ticks or answers that the test does not expect), a World
// of its own and a quiet console for the test's life.
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace testrig {

// The services a test runs with.
struct Services {
    bool input = false;
    int screenWidth = engine::InputSystem::kDefaultScreenWidth;
    int screenHeight = engine::InputSystem::kDefaultScreenHeight;
    bool physics = false;
    bool tweens = false;
    bool sdk = false;                // ticked at the start of every frame, as in a run
    bool sdkTickedByTest = false;    // not ticked by the frame: the test calls Sdk().Tick() where it wants
    bool preferences = false;        // a store in memory
    std::string preferencesFile;     // the store on this file in place of memory alone
    std::string assetsRoot;          // empty: no asset system
    bool deterministicAssets = true; // off: loads run on the asset worker, as in the host
    std::optional<std::uint64_t> seed;
};

// Asks a rig to leave Start to the test, whose frame hooks are made from the services (an input
// source that feeds the input system).
struct StartLater {};

class Rig {
public:
    explicit Rig(const Services& services, const engine::RuntimeHooks& hooks = {})
        : quiet_(), runtime_(OptionsFor(services)) {
        runtime_.Start(hooks);
    }
    Rig(const Services& services, StartLater) : quiet_(), runtime_(OptionsFor(services)) {}
    ~Rig() { runtime_.Stop(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    engine::World& Start(const engine::RuntimeHooks& hooks) { return runtime_.Start(hooks); }

    engine::Runtime& Runtime() { return runtime_; }
    engine::World& World() { return runtime_.World(); }
    engine::InputSystem& Input() { return runtime_.Input(); }
    engine::PhysicsWorld& Physics() { return runtime_.Physics(); }
    engine::TweenManager& Tweens() { return runtime_.Tweens(); }
    engine::PublishingSdk& Sdk() { return runtime_.Sdk(); }
    engine::PreferenceStore& Preferences() { return runtime_.Preferences(); }
    engine::Assets& Assets() { return runtime_.Assets(); }

    // Frames of dt seconds each.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime_.World().Step(dt);
    }

private:
    // The console quiet before the services exist, and again once they are gone. The test's World
    // starts clean by itself: nothing it keeps outlives it.
    struct QuietConsole {
        QuietConsole() { engine::Log::SetConsoleEnabled(false); }
        ~QuietConsole() { engine::Log::SetConsoleEnabled(true); }
    };

    static engine::RuntimeOptions OptionsFor(const Services& services) {
        engine::RuntimeOptions options;
        options.input = services.input;
        options.screenWidth = services.screenWidth;
        options.screenHeight = services.screenHeight;
        options.physics = services.physics;
        options.tweens = services.tweens;
        options.sdk = services.sdk;
        options.sdkTicks = !services.sdkTickedByTest;
        options.preferences = services.preferences || !services.preferencesFile.empty();
        options.preferencesFile = services.preferencesFile;
        options.assetsRoot = services.assetsRoot;
        options.deterministicAssets = services.deterministicAssets;
        options.seed = services.seed;
        return options;
    }

    QuietConsole quiet_;
    engine::Runtime runtime_;
};

} // namespace testrig
