#include "app/Host.h"

#include "app/Boot.h"
#include "app/InputScript.h"
#include "app/RunTrace.h"
#include "app/StateWatch.h"
#include "app/StopRule.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/save/LevelSave.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace app {
namespace {

namespace fs = std::filesystem;

// The publishing SDK delivers readiness at the start of a frame, right after input.
class SdkTicker final : public engine::Subsystem {
public:
    explicit SdkTicker(engine::PublishingSdk& sdk) : sdk_(sdk) {}
    void OnInput() override { sdk_.Tick(); }

private:
    engine::PublishingSdk& sdk_;
};

// Makes the open-ended run's one automatic press at the screen's centre, at the input step of the
// frame the stop rule names, so the press counts in that very frame.
class AutoPresser final : public engine::Subsystem {
public:
    AutoPresser(StopRule& stop, engine::InputSystem& input) : stop_(stop), input_(input) {}
    void OnInput() override {
        if (!stop_.TakeAutoPress(engine::Time::GameTimePrecise())) return;
        float x = static_cast<float>(input_.ScreenWidth()) / 2,
              y = static_cast<float>(input_.ScreenHeight()) / 2;
        engine::Log::Info("host: automatic press at ({}, {})", x, y);
        input_.PointerPress(x, y);
    }

private:
    StopRule& stop_;
    engine::InputSystem& input_;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// SEAM: the window, renderer and real-time clock; until they exist every run is headless.
bool CanRunWindowed() {
    return false;
}

std::string DataDirectory(const HostOptions& options) {
    return options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
}

} // namespace

std::string FindAssetsRoot() {
    std::error_code ec;
    if (fs::is_regular_file("assets/catalogue.json", ec)) return "assets";
#ifdef TA_SOURCE_ASSETS_DIR
    return TA_SOURCE_ASSETS_DIR;
#else
    return "assets";
#endif
}

int RunHost(const HostOptions& options) {
    return RunHost(options, stdout);
}

int RunHost(const HostOptions& options, std::FILE* out) {
    // Every run starts from a clean process state, so runs in one process replay like runs in many.
    engine::StaticReset::ResetAll();
    if (!options.headless && HasDisplay() && !CanRunWindowed())
        engine::Log::Info("host: no window in this build yet; running headless");

    bool fileProblem = false;
    RunTrace trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) fileProblem = true;

    InputScript script;
    if (!options.inputFile.empty()) {
        script = LoadInputScript(options.inputFile);
        if (!script.readable) {
            trace.End(0, "none");
            return kExitFileProblem;
        }
        fileProblem = fileProblem || script.badLines > 0;
    }

    engine::Random::Default().Seed(options.seed.value_or(engine::Random::kDefaultSeed));

    const std::string dataDir = DataDirectory(options);
    engine::PreferenceStore prefs;
    prefs.Open((fs::path(dataDir) / engine::kPreferencesFileName).string());
    engine::PreferenceStore::SetCurrent(&prefs);
    TracePreferenceWrites(prefs);
    engine::PublishingSdk sdk;
    sdk.SetDataDirectory(dataDir);
    engine::PublishingSdk::SetCurrent(&sdk);
    TraceSdkCalls(sdk);

    // Subsystems outlive the World, which calls them while it winds down; the Assets go first.
    engine::InputSystem input(options.width, options.height);
    engine::InputSystem::SetCurrent(&input);
    InputScriptPlayer player(std::move(script), input);
    SdkTicker ticker(sdk);
    engine::TweenManager tweens;
    engine::PhysicsWorld physics;
    StopRule stop(options);
    AutoPresser presser(stop, input);
    RunSummary summary;
    {
        engine::World world;
        // Input sources before the input system, which applies what they queued in the same frame.
        world.AddSubsystem(&player);
        world.AddSubsystem(&presser);
        world.AddSubsystem(&input);
        world.AddSubsystem(&ticker);
        world.AddSubsystem(&tweens);
        world.AddSubsystem(&physics);
        engine::Assets assets(world, engine::AssetsOptions{FindAssetsRoot(), true});
        TraceSceneEvents(assets);
        StateWatch states([&](const std::string& state) {
            TraceAnnouncedState(state);
            stop.OnStateAnnounced(state, world.Clock().time);
        });

        BootApplication(world, BootContext{options, assets});

        const auto wallStart = std::chrono::steady_clock::now();
        const auto dt = static_cast<float>(options.deltaTime);
        while (!stop.ShouldStop(world.Clock().frameCount, world.Clock().time)) {
            world.Step(dt);
            trace.Flush();
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

        if (stop.HitCap(world.Clock().time) && stop.Outcome() == "none")
            engine::Log::Warning("host: no outcome after {} s of game time; stopping", StopRule::kCapSeconds);
        summary.outcome = stop.Outcome();
        summary.level = TolvaneFramework::Core::SaveData::LevelSave::UILevel();
        summary.frames = world.Clock().frameCount;
        summary.gameSeconds = world.Clock().time;
        summary.wallSeconds = wall.count();
        trace.End(summary.frames, states.LastState());
    }
    if (trace.Failed()) fileProblem = true;

    std::fprintf(out, "%s\n", FormatSummaryLine(summary).c_str());
    std::fflush(out);
    return fileProblem ? kExitFileProblem : kExitOk;
}

} // namespace app
