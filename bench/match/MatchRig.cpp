#include "MatchRig.h"

#include "FrameSplit.h"
#include "app/Boot.h"
#include "app/Host.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/trails/TailSpawner.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace matchbench {
namespace {

namespace fs = std::filesystem;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;

// The SDK delivers readiness at the start of a frame, as the host's ticker does.
class SdkTicker final : public engine::Subsystem {
public:
    explicit SdkTicker(engine::PublishingSdk& sdk) : sdk_(sdk) {}
    void OnInput() override { sdk_.Tick(); }

private:
    engine::PublishingSdk& sdk_;
};

fs::path FreshDataDirectory() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("ta-match-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

// Declared in the order the host keeps: subsystems outlive the World, the Assets go first.
struct MatchRig::Services {
    explicit Services(const std::string& scene) : dataDir(FreshDataDirectory()), sdkTicker(sdk) {
        options.headless = true;
        options.scene = scene;
        options.dataDir = dataDir.string();
    }
    ~Services() {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    fs::path dataDir;
    app::HostOptions options;
    engine::PreferenceStore prefs;
    engine::PublishingSdk sdk;
    engine::InputSystem input{app::HostOptions::kDefaultWidth, app::HostOptions::kDefaultHeight};
    SdkTicker sdkTicker;
    engine::TweenManager tweens;
    engine::PhysicsWorld physics;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Assets> assets;
};

MatchRig::MatchRig(const std::string& scene, std::uint64_t seed, FrameSplit* split) : split_(split) {
    engine::StaticReset::ResetAll();
    engine::Log::SetConsoleEnabled(false);
    engine::Random::Default().Seed(seed);
    services_ = std::make_unique<Services>(scene);
    Services& s = *services_;
    s.prefs.Open((s.dataDir / engine::kPreferencesFileName).string());
    s.sdk.SetDataDirectory(s.dataDir.string());

    s.world = std::make_unique<engine::World>();
    engine::World& world = *s.world;
    world.AddService(s.prefs);
    world.AddService(s.sdk);
    if (split) world.AddSubsystem(&split->Head());
    world.AddService(s.input);
    world.AddSubsystem(&s.sdkTicker);
    world.AddService(s.tweens);
    if (split) world.AddSubsystem(&split->PhysicsBegin());
    world.AddService(s.physics);
    if (split) world.AddSubsystem(&split->PhysicsEnd());
    s.assets = std::make_unique<engine::Assets>(world, engine::AssetsOptions{app::FindAssetsRoot(), true});
    if (split) world.AddSubsystem(&split->Tail());

    GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &MatchRig::OnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &MatchRig::OnCharacterDead);
    logListener_ = engine::Log::AddListener([this](engine::LogLevel, std::string_view) { ++logLines_; });
    app::BootApplication(world, app::BootContext{s.options, *s.assets});
}

MatchRig::~MatchRig() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &MatchRig::OnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &MatchRig::OnCharacterDead);
    engine::Log::RemoveListener(logListener_);
    Services& s = *services_;
    s.assets.reset();
    s.world.reset();
    services_.reset();
    engine::Log::SetConsoleEnabled(true);
}

bool MatchRig::BootAndPress(int maxFrames) {
    for (int frame = 0; frame < maxFrames && !(announcedAny_ && announced_ == GameplayStates::Start); ++frame)
        Step();
    if (announced_ != GameplayStates::Start) return false;
    engine::InputSystem& input = services_->input;
    input.PointerPress(static_cast<float>(input.ScreenWidth()) / 2,
                       static_cast<float>(input.ScreenHeight()) / 2);
    return true;
}

void MatchRig::Step() {
    if (split_) split_->BeginFrame();
    services_->world->Step(kDeltaTime);
    if (split_) split_->EndFrame();
}

bool MatchRig::Ended() const {
    return announced_ == GameplayStates::Win || announced_ == GameplayStates::Lose;
}

engine::World& MatchRig::World() {
    return *services_->world;
}

std::vector<TailSpawner*> MatchRig::Spawners() {
    std::vector<TailSpawner*> spawners;
    for (engine::Scene* scene : World().LoadedScenes())
        for (engine::GameObject* root : scene->Roots())
            root->GetComponentsInChildren<TailSpawner>(spawners);
    return spawners;
}

void MatchRig::OnStateChange(GameplayStates state) {
    announced_ = state;
    announcedAny_ = true;
    announcedFrame_ = World().Clock().frameCount;
}

void MatchRig::OnCharacterDead(CharacterDeathEventTrigger*) {
    ++deaths_;
}

} // namespace matchbench
