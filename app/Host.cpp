#include "app/Host.h"

#include "app/Boot.h"
#include "app/FrameProfile.h"
#include "app/FrameSteps.h"
#include "app/FrameWorkMeter.h"
#include "app/InputScript.h"
#include "app/OutputPaths.h"
#include "app/PlayerInput.h"
#include "app/RunPause.h"
#include "app/RunTrace.h"
#include "app/StateWatch.h"
#include "app/StopRule.h"
#include "app/StopSignals.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugDraw.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "framework/core/save/LevelSave.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#include "app/BrowserPage.h"
#endif

#ifdef TA_HAVE_WINDOW
#include "app/Graphics.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/window/EventPump.h"
#include "engine/window/Window.h"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

// The fixed steps a real-time frame may leave to the frames after it: two, so a skipped frame or two
// at 60 frames/s spread their steps over the frames that follow, the physics clock 60 ms behind at most.
constexpr int kRealTimeDeferredFixedSteps = 2;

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
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// A build with the window runs in it whenever there is a display to show it on.
bool CanRunWindowed() {
#ifdef TA_HAVE_WINDOW
    return HasDisplay();
#else
    return false;
#endif
}

// The run's one picture: at the first frame whose game time reaches --at, or of the run's last frame.
struct ScreenshotPlan {
    static constexpr double kTolerance = 1e-6;

    std::string file;
    std::optional<double> at;
    bool taken = false;

    bool Pending() const { return !file.empty() && !taken; }
    bool DueAfterFrame(double time) const { return Pending() && at && time >= *at - kTolerance; }
};

// Everything a run's frame loop drives.
struct Loop {
    const HostOptions& options;
    engine::World& world;
    StopRule& stop;
    RunTrace& trace;
    FrameSteps& steps;
    ScreenshotPlan& shot;
    FrameProfile* profile; // nullptr unless --profile
    bool& fileProblem;
    engine::SoundDevice& sound;
    std::vector<ScriptedFocus> focus; // the input file's focus lines, in time order
    std::size_t nextFocus = 0;
    RunPause pause;
    FrameWorkMeter* work = nullptr; // the page's: the game's work per frame of a match
#ifdef TA_HAVE_WINDOW
    Graphics* graphics = nullptr; // nullptr: no pictures in this run
#endif

    void AfterFrame() {
        steps.Check(world.Clock().time);
        trace.Flush();
        if (shot.DueAfterFrame(world.Clock().time)) TakeScreenshot();
    }

    // Draws the frame unless the render step just did, and writes it.
    void TakeScreenshot() {
        shot.taken = true;
#ifdef TA_HAVE_WINDOW
        if (graphics && graphics->Renderer()) {
            if (!graphics->Renderer()->Drawing()) graphics->Renderer()->DrawFrame();
            if (!graphics->Capture(shot.file, world.Clock().time)) fileProblem = true;
            return;
        }
#endif
        fileProblem = true; // the reason was logged when the pictures failed to start
    }

    // A stop option, the outcome rule, the cap, or SIGINT or SIGTERM, all at the end of a frame.
    bool ShouldStop() const {
        return StopSignalReceived() != 0 || stop.ShouldStop(world.Clock().frameCount, world.Clock().time);
    }

    // Applies the focus lines due by now, the run's time being game time plus the time spent paused.
    // A pause that no later line ends would hold the run for ever; it ends with a warning instead.
    void ApplyFocusLines() {
        const double runTime = world.Clock().time + pause.PausedSeconds();
        for (; nextFocus < focus.size() && focus[nextFocus].time <= runTime + ScreenshotPlan::kTolerance;
             ++nextFocus)
            pause.Set(!focus[nextFocus].focused, focus[nextFocus].focused ? "shown" : "hidden");
        if (pause.Paused() && nextFocus >= focus.size()) {
            engine::Log::Warning("Input file {}: the game loses focus and no later line gives it back; "
                                 "the run resumes",
                                 options.inputFile);
            pause.Set(false, "shown");
        }
    }

    // A frame's worth of the run's time, with no frame, or less when the next focus line comes sooner:
    // a recorded pause then lasts the very seconds it lasted in the window.
    double PausedStep() const {
        double step = options.deltaTime;
        if (nextFocus < focus.size())
            step = std::min(step, focus[nextFocus].time - (world.Clock().time + pause.PausedSeconds()));
        return step;
    }

    void RunHeadless() {
        const auto dt = static_cast<float>(options.deltaTime);
        while (!ShouldStop()) {
            ApplyFocusLines();
            if (pause.Paused()) {
                pause.Wait(PausedStep());
                continue;
            }
            if (profile) profile->BeginFrame();
            world.Step(steps.Next(dt));
            if (profile) profile->EndFrame();
            AfterFrame();
        }
    }

#ifdef TA_HAVE_WINDOW
    // What the window's frames carry from one to the next. A replay takes its steps from the file
    // and ignores the player.
    struct Windowed {
        using Clock = std::chrono::steady_clock;
        class Ignore final : public engine::window::InputSink {
        public:
            void PointerDown(float, float) override {}
            void PointerMove(float, float) override {}
            void PointerUp() override {}
            void KeyDown(std::string_view) override {}
            void KeyUp(std::string_view) override {}
            void Stick(float, float) override {}
        };

        Windowed(engine::window::Window& window, engine::InputSystem& in, PlayerInput& player, bool replay)
            : input(in), sink(replay ? static_cast<engine::window::InputSink&>(ignore) : player),
              recorder(replay ? nullptr : &player), pump(window), replaying(replay) {}

        engine::InputSystem& input;
        Ignore ignore;
        engine::window::InputSink& sink;
        PlayerInput* recorder; // writes the window's pauses to a recording; nullptr in a replay
        engine::window::EventPump pump;
        bool replaying;
        Clock::time_point last = Clock::now(), next = last;
    };

    // One frame of real time: the window's events, the wait for the frame's turn (paced to the target
    // frame rate, 60, set at boot; the browser paces its own frames), the step and the picture. False
    // once the window is closed or a stop option ends the run; a minimised window skips its frame.
    bool WindowedFrame(Windowed& w) {
        using Clock = Windowed::Clock;
        if (ShouldStop()) return false;
#ifdef __EMSCRIPTEN__
        constexpr int kMinimisedWaitMs = 0; // the page must not block; hidden pages get no frames
#else
        constexpr int kMinimisedWaitMs = 100;
#endif
        constexpr int kDefaultFrameRate = 60;
        const engine::window::WindowState state = w.pump.Pump(w.sink, kMinimisedWaitMs);
        if (state.quit) return false;
        if (state.pressed) sound.OnPlayerInput();
        if (state.resized) graphics->SyncSize(w.replaying ? nullptr : &w.input);
        if (state.minimised != pause.Paused()) {
            // At the run's time of the change, as the replay's focus lines count it.
            if (w.recorder) w.recorder->Focus(!state.minimised, world.Clock().time + pause.PausedSeconds());
            pause.Set(state.minimised, state.minimised ? "hidden" : "shown");
            if (!state.minimised) w.last = w.next = Clock::now(); // no catching up after a pause
        }
        if (state.minimised) {
            const Clock::time_point now = Clock::now();
            pause.Wait(std::chrono::duration<double>(now - w.last).count());
            w.last = w.next = now;
            return true;
        }
#ifndef __EMSCRIPTEN__
        if (!profile) {
            const int rate =
                world.Clock().targetFrameRate > 0 ? world.Clock().targetFrameRate : kDefaultFrameRate;
            w.next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            const Clock::time_point now = Clock::now();
            if (w.next < now - std::chrono::milliseconds(100)) w.next = now; // fell far behind: start afresh
            std::this_thread::sleep_until(w.next);
        }
#else
        (void)kDefaultFrameRate;
#endif
        const Clock::time_point start = Clock::now();
        const float realDt = std::chrono::duration<float>(start - w.last).count();
        w.last = start;
        if (profile) profile->BeginFrame();
        if (work) work->BeginFrame(start);
        world.Step(steps.Next(realDt));
        if (work) work->EndFrame();
        AfterFrame();
        const Clock::time_point presentStart = Clock::now();
        graphics->Window().Present();
        if (profile) {
            profile->AddPresent(std::chrono::duration<double>(Clock::now() - presentStart).count());
            profile->EndFrame();
        }
        return true;
    }

#ifndef __EMSCRIPTEN__
    // Real time in the window until it closes or a stop option ends the run.
    void RunWindowed(engine::InputSystem& input, PlayerInput& player, bool replaying) {
        Windowed w(graphics->Window(), input, player, replaying);
        while (WindowedFrame(w)) {
        }
    }
#endif
#endif
};

// A seed from the system's entropy; the clock's when there is none to be had.
std::uint64_t EntropySeed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception& error) {
        engine::Log::Warning("host: no entropy for the seed ({}); it comes from the clock", error.what());
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

std::string DataDirectory(const HostOptions& options) {
    return options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
}

// The scenes a run starts with, looked up before anything runs: without them a run would only idle
// to the cap. A catalogue with bad entries that still has them runs, and the Assets report the entries.
int CheckCatalogue(const HostOptions& options, bool& broken) {
    engine::CatalogueSource source(FindAssetsRoot());
    std::vector<std::string> catalogueErrors, why;
    source.Get(catalogueErrors);
    broken = !catalogueErrors.empty();
    engine::AssetLocation found;
    const bool boots = source.Locate(kBootSceneKey, engine::AssetKind::Scene, found, why);
    const bool hasScene = boots && (options.scene.empty() ||
                                    source.Locate(options.scene, engine::AssetKind::Scene, found, why));
    if (boots && hasScene) return kExitOk;
    for (const std::string& line : catalogueErrors)
        engine::Log::Error("{}", line);
    if (!boots) {
        engine::Log::Error("host: {}; nothing runs without the boot scene", why.back());
        return kExitBrokenCatalogue;
    }
    engine::Log::Error("host: --scene {}: {}; nothing runs", options.scene, why.back());
    return kExitUnknownScene;
}

// The exit status of a run that ran: see HostOptions.h for the order.
int RunExitCode(int stopSignal, bool notSaved, bool brokenCatalogue, bool fileProblem) {
    if (stopSignal == SIGINT) return kExitInterrupted;
    if (stopSignal == SIGTERM) return kExitTerminated;
    if (notSaved) return kExitNotSaved;
    if (brokenCatalogue) return kExitBrokenCatalogue;
    return fileProblem ? kExitFileProblem : kExitOk;
}

// The run's files, opened before anything runs: the trace (which a refused run still ends), the input
// file and the catalogue. kExitOk, or the exit code of a run that does not start.
int OpenRunFiles(const HostOptions& options, const std::string& dataDir, RunTrace& trace, InputScript& script,
                 bool& fileProblem, bool& brokenCatalogue) {
    if (std::string clash = OutputPathClash(options, dataDir); !clash.empty()) {
        engine::Log::Error("{}", clash);
        return kExitBadOptions;
    }
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) fileProblem = true;
    if (!options.inputFile.empty()) {
        script = LoadInputScript(options.inputFile);
        if (!script.readable) {
            trace.End(0, "none");
            return kExitFileProblem;
        }
        fileProblem = fileProblem || script.badLines > 0;
    }
    if (int refused = CheckCatalogue(options, brokenCatalogue); refused != kExitOk) {
        trace.End(0, "none");
        return refused;
    }
    return kExitOk;
}

void ReportMissingPictures(const HostOptions& options, bool pictures, bool& fileProblem) {
    if (pictures) return;
    if (!options.screenshotFile.empty()) {
        engine::Log::Error(
            "Screenshot {}: no GL context can be made here (SDL's offscreen driver on EGL); no "
            "picture",
            options.screenshotFile);
        fileProblem = true;
    }
    if (options.profile) engine::Log::Warning("host: no GL context here; the profile has no rendering");
}

// --record takes the player's input in the window, and only when no input file replaces the player.
void StartRecording(const HostOptions& options, bool windowed, bool replaying, std::uint64_t seed,
                    PlayerInput& playerInput, bool& fileProblem) {
    if (options.recordFile.empty()) return;
    if (!windowed)
        engine::Log::Warning(
            "host: --record takes the player's input in the window; this headless run records "
            "nothing");
    else if (replaying)
        engine::Log::Warning(
            "host: --record with --input: the window ignores the player; nothing is recorded");
    else if (!playerInput.Record(options.recordFile, seed))
        fileProblem = true;
}

// Every announced state goes into the trace and to the stop rule; the page measures its match frames.
void OnStateAnnounced(const std::string& state, engine::World& world, StopRule& stop,
                      [[maybe_unused]] FrameWorkMeter& work) {
    TraceAnnouncedState(state);
    stop.OnStateAnnounced(state, world.Clock().time);
#ifdef __EMSCRIPTEN__
    if (state == "InGame") {
        work.StartMatch();
        PageMatchRunning(true);
    } else if (work.Measuring() && (state == "Win" || state == "Lose")) {
        work.EndMatch();
        PagePublishFrameWork(work.Figures());
        PageMatchRunning(false);
    }
#endif
}

RunSummary Summarise(const StopRule& stop, const engine::World& world, double wallSeconds,
                     std::uint64_t seed) {
    if (stop.HitCap(world.Clock().time) && stop.Outcome() == "none")
        engine::Log::Warning("host: no outcome after {} s of game time; stopping", StopRule::kCapSeconds);
    RunSummary summary;
    summary.outcome = stop.Outcome();
    summary.level = TolvaneFramework::Core::SaveData::LevelSave::UILevel();
    summary.frames = world.Clock().frameCount;
    summary.gameSeconds = world.Clock().time;
    summary.wallSeconds = wallSeconds;
    summary.seed = seed;
    return summary;
}

#ifdef TA_HAVE_WINDOW
void PrintProfile(std::FILE* out, const HostOptions& options, const FrameProfile& profile,
                  Graphics* graphics) {
    const int width = graphics ? graphics->Window().DrawableWidth() : options.width;
    const int height = graphics ? graphics->Window().DrawableHeight() : options.height;
    const std::string drawnWith = graphics ? engine::gfx::DescribeContext() : "nothing drawn";
    std::fprintf(out, "%s\n", profile.Report(width, height, drawnWith).c_str());
}
#else
void PrintProfile(std::FILE* out, const HostOptions& options, const FrameProfile& profile) {
    std::fprintf(out, "%s\n", profile.Report(options.width, options.height, "nothing drawn").c_str());
}
#endif

// A recorded file brings its seed; one given on the command line wins; without either every launch
// draws its own. The trace's first line and the summary carry it, so --seed replays any run.
std::uint64_t ChooseSeed(const HostOptions& options, const InputScript& script) {
    std::uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
        if (script.seed && *options.seed != *script.seed)
            engine::Log::Info("host: --seed {} in place of the input file's seed {}", *options.seed,
                              *script.seed);
    } else if (script.seed) {
        seed = *script.seed;
    } else {
        seed = EntropySeed();
    }
    engine::Trace::Write("seed", {{"seed", fmt::format("{}", seed)}});
    if (!options.seed && !script.seed)
        engine::Log::Info("host: seed {} (--seed {} replays this run)", seed, seed);
    return seed;
}

// The run's services: the store and the SDK's calls in the data directory, the sound on the machine's
// device in a window and on the dummy driver headless, the page's vibration, the source tree's assets.
engine::RuntimeOptions RuntimeOptionsFor(const HostOptions& options, const std::string& dataDir,
                                         std::uint64_t seed, bool windowed) {
    engine::RuntimeOptions services;
    services.seed = seed;
    services.preferencesFile = (fs::path(dataDir) / engine::kPreferencesFileName).string();
    services.sdkDataDirectory = dataDir;
    services.sound = windowed ? engine::SoundOutput::Device : engine::SoundOutput::Dummy;
    services.platformHaptics = true;
    services.screenWidth = options.width;
    services.screenHeight = options.height;
    services.assetsRoot = FindAssetsRoot();
    return services;
}

#ifdef TA_HAVE_WINDOW
// Pictures: the window, or an offscreen surface when a headless run wants a screenshot or a profile.
// Headless runs without either never touch the graphics library.
std::unique_ptr<Graphics> OpenPictures(const HostOptions& options, bool& windowed) {
    std::unique_ptr<Graphics> graphics;
    if (windowed) {
        graphics = Graphics::Open(options, false);
        if (!graphics) {
            engine::Log::Warning("host: the window does not open; running headless");
            windowed = false;
        }
    }
    if (!windowed && (!options.screenshotFile.empty() || options.profile))
        graphics = Graphics::Open(options, true);
    return graphics;
}

// The renderer's frame hook goes after every other: after the profile's start marker and the page's
// meter, which counts a frame's work up to it, and before the profile's end marker.
void AttachRenderer(Graphics& graphics, engine::Runtime& runtime, const HostOptions& options, bool windowed,
                    bool replaying, FrameProfile& profile, [[maybe_unused]] FrameWorkMeter& work) {
    engine::World& world = runtime.World();
    if (options.profile) world.AddSubsystem(&profile.RenderStart());
#ifdef __EMSCRIPTEN__
    world.AddSubsystem(&work.RenderStart());
#endif
    engine::gfx::GlRenderer& renderer = graphics.AttachRenderer(world, FindAssetsRoot());
    if (options.profile) world.AddSubsystem(&profile.RenderEnd());
    // A headless picture of one frame draws that frame only; a profile draws them all.
    renderer.SetDrawing(windowed || options.profile);
    renderer.SetFinishEachFrame(options.profile);
    renderer.SetDebugLines(options.debugLines);
    runtime.Physics().SetOutlineSink(options.debugLines ? &engine::DebugDraw::Outline : nullptr);
    if (windowed && !replaying) graphics.SyncSize(&runtime.Input());
}
#endif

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

namespace {

// Everything one run holds, from its files to its frame loop, made in the order a run needs it and
// gone in the reverse. The page's frames come once the call that starts them has returned, so a run
// lives on the heap, and in the page its frame loop owns it.
class HostSession {
public:
    HostSession(const HostOptions& options, std::FILE* out)
        : options_(options), out_(out), windowed_(!options.headless && CanRunWindowed()),
          dataDir_(DataDirectory(options)) {
        if (!options_.headless && HasDisplay() && !windowed_)
            engine::Log::Info("host: this build has no window; running headless");
    }
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Opens the run's files, makes its services and boots the application: kExitOk, or the exit code
    // of a run that does not start.
    int Start() {
        if (int refused = OpenRunFiles(options_, dataDir_, trace_, script_, fileProblem_, brokenCatalogue_);
            refused != kExitOk)
            return refused;
        seed_ = ChooseSeed(options_, script_);
        replaying_ = !options_.inputFile.empty();
        steps_.emplace(std::move(script_.frames), options_.inputFile);
        std::vector<ScriptedFocus> focus = std::move(script_.focus);
#ifdef TA_HAVE_WINDOW
        // Before the services: whether the window opens decides where the sound plays.
        graphics_ = OpenPictures(options_, windowed_);
        ReportMissingPictures(options_, graphics_ != nullptr, fileProblem_);
#else
        ReportMissingPictures(options_, false, fileProblem_);
#endif

        runtime_.emplace(RuntimeOptionsFor(options_, dataDir_, seed_, windowed_));
        TracePreferenceWrites(runtime_->Preferences());
        TraceSdkCalls(runtime_->Sdk());
        engine::InputSystem& input = runtime_->Input();
        player_.emplace(std::move(script_), input);
        playerInput_.emplace(input);
        StartRecording(options_, windowed_, replaying_, seed_, *playerInput_, fileProblem_);
        stop_.emplace(options_, windowed_);
        presser_.emplace(*stop_, input);
        shot_ = ScreenshotPlan{options_.screenshotFile, options_.screenshotAt};

        // Input sources before the input system, which applies what they queued in the same frame.
        engine::RuntimeHooks hooks;
        hooks.beforeInput = {&*player_};
        if (windowed_) hooks.beforeInput.push_back(&*playerInput_);
        hooks.beforeInput.push_back(&*presser_);
        if (options_.profile) {
            hooks.beforePhysics = {&profile_.PhysicsStart()};
            hooks.afterPhysics = {&profile_.PhysicsEnd()};
        }
        engine::World& world = runtime_->Start(hooks);
        // Real-time frames come unevenly (a display that drops a frame): the frame after a long one
        // leaves its extra fixed steps to the frames after it rather than run them at once. A replay
        // paces the recorded frames as the window did; headless frames of their own run every step due.
        if (windowed_ || steps_->Recorded())
            world.Clock().deferredFixedStepLimit = kRealTimeDeferredFixedSteps;
        TraceHaptics(); // the World's haptics, which come with it
        loop_.reset(new Loop{options_, world, *stop_, trace_, *steps_, shot_,
                             options_.profile ? &profile_ : nullptr, fileProblem_, runtime_->Sound(),
                             std::move(focus)});
#ifdef TA_HAVE_WINDOW
        if (graphics_) {
            AttachRenderer(*graphics_, *runtime_, options_, windowed_, replaying_, profile_, work_);
            loop_->graphics = graphics_.get();
#ifdef __EMSCRIPTEN__
            loop_->work = &work_;
#endif
        }
#endif
        TraceSceneEvents(runtime_->Assets());
        states_ = std::make_unique<StateWatch>(
            [this](const std::string& state) { OnStateAnnounced(state, loop_->world, *stop_, work_); });
        BootApplication(world, BootContext{options_, runtime_->Assets()});
        wallStart_ = std::chrono::steady_clock::now();
        return kExitOk;
    }

    bool Windowed() const {
        return windowed_;
    }

    // Every frame to the run's end, headless or in the native window.
    void RunFrames() {
#if defined(TA_HAVE_WINDOW) && !defined(__EMSCRIPTEN__)
        if (windowed_) {
            loop_->RunWindowed(runtime_->Input(), *playerInput_, replaying_);
            return;
        }
#endif
        loop_->RunHeadless();
    }

#ifdef __EMSCRIPTEN__
    // What the page's frames carry from one to the next, made as the run hands over to the page.
    void OpenPageFrames() {
        pageFrames_ = std::make_unique<Loop::Windowed>(graphics_->Window(), runtime_->Input(), *playerInput_,
                                                       replaying_);
    }
    // One animation frame of the page's window; false once the run has ended.
    bool PageFrame() {
        return loop_->WindowedFrame(*pageFrames_);
    }
#endif

    // After the last frame: the picture still owed, the trace's end, the services stopped and the
    // summary printed. Returns the run's exit code.
    int Finish() {
#ifdef __EMSCRIPTEN__
        pageFrames_.reset();
#endif
        engine::World& world = loop_->world;
        if (shot_.Pending()) {
            if (shot_.at)
                engine::Log::Warning(
                    "Screenshot {}: the run ended at {:.3f} s, before {} s; the picture shows its "
                    "last frame",
                    shot_.file, world.Clock().time, *shot_.at);
            loop_->TakeScreenshot();
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart_;
        summary_ = Summarise(*stop_, world, wall.count(), seed_);
        trace_.End(summary_.frames, states_->LastState());
#ifdef TA_HAVE_WINDOW
        if (graphics_) graphics_->DetachRenderer(world);
#endif
        states_.reset();
        loop_.reset();
        runtime_->Stop();
        if (trace_.Failed() || playerInput_->Failed()) fileProblem_ = true;

        std::fprintf(out_, "%s\n", FormatSummaryLine(summary_).c_str());
#ifdef TA_HAVE_WINDOW
        if (options_.profile) PrintProfile(out_, options_, profile_, graphics_.get());
#else
        if (options_.profile) PrintProfile(out_, options_, profile_);
#endif
        std::fflush(out_);
        // What the run stored and could not write is reported where the store gives up on it.
        engine::PreferenceStore& prefs = runtime_->Preferences();
        const bool notSaved = prefs.IsOpen() && !prefs.Flush();
        return RunExitCode(StopSignalReceived(), notSaved, brokenCatalogue_, fileProblem_);
    }

private:
    const HostOptions options_; // a copy: the page's run outlives its caller
    std::FILE* out_;
    const StopSignals stopSignals_;
    bool windowed_;
    const std::string dataDir_;
    bool fileProblem_ = false, brokenCatalogue_ = false;
    RunTrace trace_;
    InputScript script_;
    std::uint64_t seed_ = 0;
    bool replaying_ = false;
    std::optional<FrameSteps> steps_;
#ifdef TA_HAVE_WINDOW
    std::unique_ptr<Graphics> graphics_;
#endif
    std::optional<engine::Runtime> runtime_;
    std::optional<InputScriptPlayer> player_;
    std::optional<PlayerInput> playerInput_;
    std::optional<StopRule> stop_;
    std::optional<AutoPresser> presser_;
    FrameProfile profile_;
    FrameWorkMeter work_;
    ScreenshotPlan shot_;
    RunSummary summary_;
    std::unique_ptr<Loop> loop_;
    std::unique_ptr<StateWatch> states_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<Loop::Windowed> pageFrames_;
#endif
    std::chrono::steady_clock::time_point wallStart_{};
};

} // namespace

int RunHost(const HostOptions& options, std::FILE* out) {
    // Every run has a World of its own, so runs in one process replay like runs in many.
    auto session = std::make_shared<HostSession>(options, out);
    if (int refused = session->Start(); refused != kExitOk) return refused;
#ifdef __EMSCRIPTEN__
    if (session->Windowed()) {
        // The page calls each frame once this has returned; its frame loop holds the run to its end.
        session->OpenPageFrames();
        RunBrowserLoop([session] { return session->PageFrame(); }, [session] { session->Finish(); });
        return kExitOk;
    }
#endif
    session->RunFrames();
    return session->Finish();
}

} // namespace app
