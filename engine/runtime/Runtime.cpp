/*
 * Makes the switched-on services in the constructor, then has Start build a World and add those
 * services to it, with the caller's hooks slotted between them. A switch that is off leaves its
 * pointer null, and Start reads those pointers to decide what to add. The order of the calls in
 * Start is therefore the contract to keep when a service is added. Stop drops only the asset
 * system and the World, so the service objects outlive them.
 */
#include "engine/runtime/Runtime.h"

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Haptics.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/TweenManager.h"

#ifdef __EMSCRIPTEN__
#include "engine/services/VibrationHaptics.h"
#endif

namespace engine {

// The publishing SDK delivers readiness at the start of a frame, right after input.
class Runtime::SdkTicker final : public Subsystem {
public:
    explicit SdkTicker(PublishingSdk& sdk) : sdk_(sdk) {}
    void OnInput() override { sdk_.Tick(); }

private:
    PublishingSdk& sdk_;
};

namespace {

// Outside an Emscripten build this does nothing, so the World keeps its recorder as the backend.
void UsePlatformHaptics() {
#ifdef __EMSCRIPTEN__
    // Static: the haptics service keeps the pointer for the process's life (the page's run never ends).
    static VibrationHaptics vibration;
    Haptics::SetBackend(&vibration);
#endif
}

} // namespace

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    if (options_.preferences) {
        preferences_ = std::make_unique<PreferenceStore>();
        if (!options_.preferencesFile.empty()) preferences_->Open(options_.preferencesFile);
    }
    if (options_.sdk) {
        sdk_ = std::make_unique<PublishingSdk>();
        if (!options_.sdkDataDirectory.empty()) sdk_->SetDataDirectory(options_.sdkDataDirectory);
    }
    if (options_.input) {
        input_ = std::make_unique<InputSystem>(options_.screenWidth, options_.screenHeight);
    }
    // The ticker holds a reference to the SDK, so it is made only when the SDK exists and is
    // declared after it, to be destroyed first.
    if (sdk_ && options_.sdkTicks) sdkTicker_ = std::make_unique<SdkTicker>(*sdk_);
    if (options_.tweens) tweens_ = std::make_unique<TweenManager>();
    if (options_.physics) physics_ = std::make_unique<PhysicsWorld>();
}

Runtime::~Runtime() {
    Stop();
}

World& Runtime::Start(const RuntimeHooks& hooks) {
    // A second Start returns the running World and ignores the hooks passed to it.
    if (world_) return *world_;
    world_ = std::make_unique<engine::World>();
    // The random stream, the haptics and the sound state are the World's: set up once it is current.
    world_->MakeCurrent();
    // The seed is optional rather than zero-means-none, so a seed of 0 still reseeds.
    if (options_.seed) Random::Default().Seed(*options_.seed);
    if (options_.platformHaptics) UsePlatformHaptics();
#ifdef __EMSCRIPTEN__
    // In the page, Dummy and Device act alike: both wait for the player's first input.
    if (options_.sound != SoundOutput::None) sound_.Start(false, true);
#else
    if (options_.sound != SoundOutput::None) sound_.Start(options_.sound == SoundOutput::Dummy, false);
#endif
    if (preferences_) world_->AddService(*preferences_);
    if (sdk_) world_->AddService(*sdk_);
    for (Subsystem* hook : hooks.beforeInput)
        world_->AddSubsystem(hook);
    if (input_) world_->AddService(*input_);
    if (sdkTicker_) world_->AddSubsystem(sdkTicker_.get());
    if (tweens_) world_->AddService(*tweens_);
    for (Subsystem* hook : hooks.beforePhysics)
        world_->AddSubsystem(hook);
    if (physics_) world_->AddService(*physics_);
    for (Subsystem* hook : hooks.afterPhysics)
        world_->AddSubsystem(hook);
    // Made last because it is built on the World, which is also why Stop resets it first.
    if (!options_.assetsRoot.empty()) {
        assets_ = std::make_unique<engine::Assets>(
            *world_, AssetsOptions{options_.assetsRoot, options_.deterministicAssets});
        world_->AddService(*assets_);
    }
    return *world_;
}

void Runtime::Stop() {
    assets_.reset();
    world_.reset();
}

} // namespace engine
