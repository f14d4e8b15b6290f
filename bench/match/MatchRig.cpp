/*
 * Runs the application headless inside this process and lets a caller drive it frame by frame. The
 * constructor starts the runtime, attaches listeners and boots the scene; BootAndPress then steps
 * to the start gate and presses, and the caller steps on until Ended. The match's progress arrives
 * through event callbacks fired along the way, which update the counters that callers compare
 * before and after a step.
 */
#include "MatchRig.h"

#include "FrameSplit.h"
#include "app/Boot.h"
#include "app/Host.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DataDirectory.h"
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

// The process id keeps concurrent processes apart and the counter keeps rigs within one process
// apart. Anything left under the same name by an earlier process is removed first.
fs::path FreshDataDirectory() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("ta-match-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

// The host's services over a preference file in a fresh directory that goes with the rig.
struct MatchRig::Services {
    Services(const std::string& scene, std::uint64_t seed)
        : dataDir(FreshDataDirectory()), runtime(Options(seed)) {
        options.headless = true;
        options.scene = scene;
        options.dataDir = dataDir.string();
    }
    // Stops the runtime while its directory still exists. The error code keeps a failed removal
    // from throwing out of the destructor; the directory then just stays behind.
    ~Services() {
        runtime.Stop();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    engine::RuntimeOptions Options(std::uint64_t seed) const {
        engine::RuntimeOptions services;
        services.seed = seed;
        services.preferencesFile = (dataDir / engine::kPreferencesFileName).string();
        services.sdkDataDirectory = dataDir.string();
        services.screenWidth = app::HostOptions::kDefaultWidth;
        services.screenHeight = app::HostOptions::kDefaultHeight;
        services.assetsRoot = app::FindAssetsRoot();
        return services;
    }

    // Must stay ahead of runtime: members initialise in declaration order, and runtime's
    // initialiser calls Options, which reads this path.
    fs::path dataDir;
    app::HostOptions options;
    engine::Runtime runtime;
};

MatchRig::MatchRig(const std::string& scene, std::uint64_t seed, FrameSplit* split) : split_(split) {
    engine::Log::SetConsoleEnabled(false);
    services_ = std::make_unique<Services>(scene, seed);
    engine::RuntimeHooks hooks;
    if (split) {
        hooks.beforeInput.push_back(&split->Head());
        hooks.beforePhysics.push_back(&split->PhysicsBegin());
        hooks.afterPhysics.push_back(&split->PhysicsEnd());
    }
    engine::World& world = services_->runtime.Start(hooks);
    // Added after Start, so that it lands behind the subsystems Start has installed.
    if (split) world.AddSubsystem(&split->Tail());

    // Subscribed before the boot so that states, deaths and log lines from the boot itself are
    // noted, but after Start because OnStateChange reads the World's clock.
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &MatchRig::OnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &MatchRig::OnCharacterDead);
    logListener_ = engine::Log::AddListener([this](engine::LogLevel, std::string_view) { ++logLines_; });
    app::BootApplication(world, app::BootContext{services_->options, services_->runtime.Assets()});
}

// Detaches the callbacks before the services go, since OnStateChange reaches the World through
// services_. The console stays silent until the shutdown is done.
MatchRig::~MatchRig() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &MatchRig::OnStateChange);
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &MatchRig::OnCharacterDead);
    engine::Log::RemoveListener(logListener_);
    services_.reset();
    engine::Log::SetConsoleEnabled(true);
}

// Returns false if Start is not the latest state once maxFrames have run. The press is queued
// without a further step, so the caller's first Step is the one that meets it.
bool MatchRig::BootAndPress(int maxFrames) {
    for (int frame = 0; frame < maxFrames && !(announcedAny_ && announced_ == GameplayStates::Start); ++frame)
        Step();
    if (announced_ != GameplayStates::Start) return false;
    engine::InputSystem& input = services_->runtime.Input();
    input.PointerPress(static_cast<float>(input.ScreenWidth()) / 2,
                       static_cast<float>(input.ScreenHeight()) / 2);
    return true;
}

// Boot frames are bracketed as well, so a caller that wants the match alone clears the split after
// BootAndPress.
void MatchRig::Step() {
    if (split_) split_->BeginFrame();
    services_->runtime.World().Step(kDeltaTime);
    if (split_) split_->EndFrame();
}

// Stays false for a match that never reaches an outcome, so loops on it need a frame cap too.
bool MatchRig::Ended() const {
    return announced_ == GameplayStates::Win || announced_ == GameplayStates::Lose;
}

engine::World& MatchRig::World() {
    return services_->runtime.World();
}

// A snapshot of borrowed pointers: spawners created later are not in it.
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
    // Stores the World's frame number at the announcement, not an age; it is -1 until the first
    // one.
    announcedFrame_ = World().Clock().frameCount;
}

void MatchRig::OnCharacterDead(CharacterDeathEventTrigger*) {
    ++deaths_;
}

} // namespace matchbench
