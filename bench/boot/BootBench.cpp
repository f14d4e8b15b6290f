// Boot to Start and the memory a headless match takes. The boot runs the way the host boots (the boot
// scene, the persistent scene, BotsArena behind the curtain, the start trigger) with the frames
// stepped unpaced, so the designed waits (the curtain, the arena's 0.25 s, the trigger's 1 s) cost
// only their frames; what is timed is the frames' own work, the goal being below 100 ms. The same boot
// is timed in the real host, from its start to its exit after the Start frame (a first run creates its
// preference database, a later one opens it), and the host's peak resident set over whole matches is
// read from the kernel (goal: below 64 MB).
#include "../match/FrameSplit.h"
#include "../match/MatchRig.h"
#include "HostRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bootbench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kMatchSeeds = 5;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The frame in which Start is announced, counted as the host counts its frames.
std::int64_t StartFrame() {
    matchbench::MatchRig rig("BotsArena", 1);
    return rig.BootAndPress() ? rig.AnnouncedFrame() : -1;
}

void BM_BootToStart(benchmark::State& state) {
    double wallMs = 0.0, framesMs = 0.0, firstFrameMs = 0.0;
    std::int64_t frames = 0, boots = 0, failed = 0;
    for (auto _ : state) {
        matchbench::FrameSplit split;
        const auto start = Clock::now();
        auto rig = std::make_unique<matchbench::MatchRig>("BotsArena",
                                                          static_cast<std::uint64_t>(boots % 10 + 1), &split);
        // The first frame alone, for the record.
        rig->Step();
        firstFrameMs += Ms(split.Total());
        const bool booted = rig->BootAndPress();
        wallMs += Ms(Clock::now() - start);
        framesMs += Ms(split.Total());
        frames += rig->AnnouncedFrame() + 1;
        ++boots;
        failed += booted ? 0 : 1;
        state.PauseTiming(); // the teardown is not part of the boot
        rig.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(boots);
    state.counters["boot_ms"] = wallMs / n;
    state.counters["frames_ms"] = framesMs / n;
    state.counters["first_frame_ms"] = firstFrameMs / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    if (failed) state.counters["failed_boots"] = static_cast<double>(failed);
}

// Arg 1: a first run, which creates the preference database; 0: a later run, which opens it.
void BM_HostBootToStart(benchmark::State& state) {
    const bool firstRun = state.range(0) != 0;
    const std::int64_t startFrame = StartFrame();
    const std::vector<std::string> args = {"--scene", "BotsArena", "--frames",
                                           std::to_string(startFrame + 1)};
    const fs::path kept = fs::temp_directory_path() / ("ta-boot-kept-" + std::to_string(getpid()));
    if (!firstRun) RunHost(args, kept.string());
    double wall = 0.0;
    long peakKb = 0;
    std::int64_t runs = 0, failed = 0;
    for (auto _ : state) {
        HostRun run = RunHost(args, firstRun ? std::string() : kept.string());
        wall += run.wallSeconds;
        peakKb = std::max(peakKb, run.peakResidentKb);
        ++runs;
        failed += run.ok ? 0 : 1;
    }
    std::error_code ec;
    fs::remove_all(kept, ec);
    state.counters["process_ms"] = wall * 1000.0 / static_cast<double>(runs);
    state.counters["start_frame"] = static_cast<double>(startFrame);
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    if (failed || startFrame < 0)
        state.counters["failed_runs"] = static_cast<double>(failed + (startFrame < 0));
}

// Whole matches in the host (no stop option: it presses once at Start and plays to the outcome).
void BM_HostMatchPeakMemory(benchmark::State& state) {
    long peakKb = 0;
    double wall = 0.0;
    std::int64_t runs = 0, failed = 0;
    for (auto _ : state) {
        HostRun run = RunHost({"--scene", "BotsArena", "--seed", std::to_string(runs % kMatchSeeds + 1)});
        peakKb = std::max(peakKb, run.peakResidentKb);
        wall += run.wallSeconds;
        ++runs;
        failed += run.ok && run.summary.find("outcome=") != std::string::npos ? 0 : 1;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["process_ms"] = wall * 1000.0 / static_cast<double>(runs);
    if (failed) state.counters["failed_runs"] = static_cast<double>(failed);
}

} // namespace
} // namespace bootbench

BENCHMARK(bootbench::BM_BootToStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(bootbench::BM_HostBootToStart)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("first_run")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
BENCHMARK(bootbench::BM_HostMatchPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_MAIN();
