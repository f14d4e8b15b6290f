#pragma once
// The engine's services for one run, made in one place in the order they depend on each other and
// registered with the World, whose frame they join: the preference store, the publishing SDK, the
// sound device, input, tweens, physics, then the World and the asset system. The host, the benches and the
// test rig all make their services here; a few switches leave out what a caller has no use for.
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Assets;
class PhysicsWorld;
class PreferenceStore;
class PublishingSdk;
class TweenManager;

// Where the sound service plays: nowhere, SDL's dummy driver (nothing heard, the trace shows what
// played) or the machine's device. The page opens its device at the first touch or key, as browsers
// let a page start sound only then.
enum class SoundOutput { None, Dummy, Device };

struct RuntimeOptions {
    // A switched-off service is never made; its facade finds the World's own idle one.
    bool preferences = true;
    std::string preferencesFile; // empty: the store works from memory only
    bool sdk = true;
    std::string sdkDataDirectory; // where the SDK writes its calls; empty: no file
    bool sdkTicks = true;         // off: the caller ticks the SDK itself, where it wants readiness
    SoundOutput sound = SoundOutput::None;
    bool platformHaptics = false; // the platform's vibration behind the haptics service (the page's)
    bool input = true;
    int screenWidth = InputSystem::kDefaultScreenWidth;
    int screenHeight = InputSystem::kDefaultScreenHeight;
    bool tweens = true;
    bool physics = true;
    std::string assetsRoot;            // empty: no asset system
    bool deterministicAssets = true;   // every asset operation completes on the next frame
    std::optional<std::uint64_t> seed; // reseeds the default random source
};

// A caller's own frame hooks, put among the runtime's at these places, each list in its order.
struct RuntimeHooks {
    std::vector<Subsystem*>
        beforeInput; // input sources: the input system applies what they queue in that frame
    std::vector<Subsystem*> beforePhysics;
    std::vector<Subsystem*> afterPhysics;
};

class Runtime {
public:
    // Makes the services; the World comes with Start.
    explicit Runtime(const RuntimeOptions& options);
    // Stops, then the services go in the reverse of their making.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Makes the World, registers the services with it, the frame hooks in their order, and makes the
    // asset system on it. Hooks a caller adds to the World afterwards run after all of these.
    engine::World& Start(const RuntimeHooks& hooks = {});
    // The asset system goes, then the World, which calls the services while it winds down; the services
    // stay for what the run does after (its store's last flush).
    void Stop();

    // The services; each exists only when its switch is on, the World and the asset system between
    // Start and Stop.
    PreferenceStore& Preferences() { return *preferences_; }
    PublishingSdk& Sdk() { return *sdk_; }
    SoundDevice& Sound() { return sound_; }
    InputSystem& Input() { return *input_; }
    TweenManager& Tweens() { return *tweens_; }
    PhysicsWorld& Physics() { return *physics_; }
    engine::World& World() { return *world_; }
    engine::Assets& Assets() { return *assets_; }
    bool Started() const { return world_ != nullptr; }

private:
    class SdkTicker;

    RuntimeOptions options_;
    // Declared in the order of making: the members go in reverse.
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<PublishingSdk> sdk_;
    SoundDevice sound_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<SdkTicker> sdkTicker_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Assets> assets_;
};

} // namespace engine
