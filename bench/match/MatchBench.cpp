// A headless BotsArena match booted from the repository's assets, one match per iteration (seeds 1
// to 10), timed from the press that starts it to the announcement of its outcome. Reports simulated
// frames per wall-clock second and heap allocations per frame once every trail has reached its
// length (the goal is zero): blocks from operator new, and every block from the C heap, which
// includes those and Bullet's own. The split run also times each frame's physics, game logic and the
// rest. Beside them, the same matches against the bare-Bullet floor: the bodies, shape changes and
// rays each match asked for, replayed straight against Bullet.
#include "../support/AllocationCounter.h"
#include "../support/MallocCounter.h"
#include "BareMatchFloor.h"
#include "FrameSplit.h"
#include "MatchRecording.h"
#include "MatchRig.h"
#include "tests/support/TrailWatch.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <time.h>
#include <vector>

namespace matchbench {
namespace {

constexpr int kSeeds = 10;
constexpr std::int64_t kFrameCap = 60 * 300; // the host's five-minute cap

// The CPU time this thread has used, in seconds: on a busy machine the wall clock also counts the
// time others took from the core.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

// Breakpoint targets for hunting allocations in gdb: each steady frame runs between the two.
[[gnu::noinline]] void SteadyFrameBegins() {
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void SteadyFrameEnds() {
    benchmark::ClobberMemory();
}

// Our side of the floor comparison, kept out of line so callgrind can count it alone
// (--toggle-collect='matchbench::PlayClean*'; the floor's is matchbench::BareMatchFloor::StepFrame).
[[gnu::noinline]] std::int64_t PlayClean(MatchRig& rig) {
    std::int64_t frames = 0;
    for (; !rig.Ended() && frames < kFrameCap; ++frames)
        rig.Step();
    return frames;
}

namespace {

struct Tally {
    std::int64_t frames = 0, steadyFrames = 0, growthFrames = 0, eventFrames = 0, framesAllocating = 0,
                 matches = 0, failedBoots = 0;
    std::uint64_t allocations = 0, mallocs = 0, quietMallocs = 0;
    double cpuSeconds = 0.0;
    FrameSplit::Clock::duration total{}, physics{}, rest{};
};

void PlayMatch(MatchRig& rig, Tally& tally) {
    testsupport::TrailWatch trails(rig.Spawners());
    const double cpuStart = ThreadCpuSeconds();
    for (std::int64_t frame = 0; !rig.Ended() && frame < kFrameCap; ++frame) {
        const bool steady = rig.Announced() == MatchRig::GameplayStates::InGame && trails.AllAtLength();
        if (steady) SteadyFrameBegins();
        const std::int64_t announcedBefore = rig.AnnouncedFrame();
        const int deathsBefore = rig.Deaths();
        const std::int64_t linesBefore = rig.LogLines();
        const std::uint64_t before = benchsupport::AllocationCount();
        const std::uint64_t mallocsBefore = benchsupport::MallocCount();
        rig.Step();
        const std::uint64_t made = benchsupport::AllocationCount() - before;
        const std::uint64_t mallocsMade = benchsupport::MallocCount() - mallocsBefore;
        if (steady) SteadyFrameEnds();
        ++tally.frames;
        const bool grew = trails.Update();
        if (!steady || grew) {
            tally.growthFrames += steady ? 1 : 0;
            continue;
        }
        ++tally.steadyFrames;
        tally.allocations += made;
        tally.mallocs += mallocsMade;
        tally.framesAllocating += mallocsMade > 0 ? 1 : 0;
        // A death (its stopping routine, its shrink tween), a log line or the outcome is an event of the
        // match, not its steady state.
        if (rig.Deaths() != deathsBefore || rig.LogLines() != linesBefore ||
            rig.AnnouncedFrame() != announcedBefore) {
            ++tally.eventFrames;
            continue;
        }
        tally.quietMallocs += mallocsMade;
    }
    tally.cpuSeconds += ThreadCpuSeconds() - cpuStart;
}

void BM_BotsArenaMatch(benchmark::State& state) {
    const bool split = state.range(0) != 0;
    FrameSplit frameSplit; // brackets the boot frames too; only the match's share is kept
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();
        const auto seed = static_cast<std::uint64_t>(tally.matches % kSeeds + 1);
        ++tally.matches;
        auto rig = std::make_unique<MatchRig>("BotsArena", seed, split ? &frameSplit : nullptr);
        const bool booted = rig->BootAndPress();
        frameSplit.Clear();
        state.ResumeTiming();

        if (booted)
            PlayMatch(*rig, tally);
        else
            ++tally.failedBoots;

        state.PauseTiming();
        tally.total += frameSplit.Total();
        tally.physics += frameSplit.Physics();
        tally.rest += frameSplit.Rest();
        rig.reset();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(tally.frames);
    const auto steadyFrames = static_cast<double>(std::max<std::int64_t>(tally.steadyFrames, 1));
    const auto perFrame = [frames](FrameSplit::Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frames;
    };
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frames/cpu_s"] = frames / tally.cpuSeconds;
    state.counters["frames/match"] = frames / static_cast<double>(tally.matches);
    state.counters["steady_frames"] = static_cast<double>(tally.steadyFrames);
    state.counters["growth_frames"] = static_cast<double>(tally.growthFrames);
    state.counters["allocs/frame"] = static_cast<double>(tally.allocations) / steadyFrames;
    state.counters["mallocs/frame"] = static_cast<double>(tally.mallocs) / steadyFrames;
    state.counters["event_frames"] = static_cast<double>(tally.eventFrames);
    state.counters["quiet_mallocs/frame"] =
        static_cast<double>(tally.quietMallocs) /
        static_cast<double>(std::max<std::int64_t>(tally.steadyFrames - tally.eventFrames, 1));
    state.counters["frames_allocating"] = static_cast<double>(tally.framesAllocating);
    if (tally.failedBoots) state.counters["failed_boots"] = static_cast<double>(tally.failedBoots);
    if (split) {
        state.counters["frame_us"] = perFrame(tally.total);
        state.counters["logic_us"] = perFrame(tally.total - tally.physics - tally.rest);
        state.counters["physics_us"] = perFrame(tally.physics);
        state.counters["rest_us"] = perFrame(tally.rest);
    }
}

// The same matches played by us, clean and timed, then again (untimed; the same seed plays the same
// match) recording what they ask of physics, which is then replayed against bare Bullet: our frame
// beside the floor (goal: at most 1.25 times it).
void BM_MatchAgainstBareBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, floor{};
    double oursCpu = 0.0, floorCpu = 0.0; // this thread's CPU seconds: on a shared machine, the steadier pair
    std::int64_t frames = 0, floorFrames = 0, matches = 0;
    long rays = 0, enters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto seed = static_cast<std::uint64_t>(matches % kSeeds + 1);
        ++matches;
        {
            MatchRig rig("BotsArena", seed);
            if (rig.BootAndPress()) {
                state.ResumeTiming();
                const auto start = Clock::now();
                const double cpuStart = ThreadCpuSeconds();
                frames += PlayClean(rig);
                oursCpu += ThreadCpuSeconds() - cpuStart;
                ours += Clock::now() - start;
                state.PauseTiming();
            }
        }
        MatchRecording recording;
        {
            MatchRig rig("BotsArena", seed);
            if (rig.BootAndPress()) RecordMatch(rig, recording, kFrameCap);
        }
        if (recording.frames.size() < 2) {
            state.ResumeTiming();
            continue;
        }
        BareMatchFloor bare(recording);
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        while (bare.StepFrame())
            ++floorFrames;
        floorCpu += ThreadCpuSeconds() - cpuStart;
        floor += Clock::now() - start;
        state.PauseTiming();
        rays += bare.Rays();
        enters += bare.Enters();
        state.ResumeTiming();
    }
    const auto perFrame = [](Clock::duration d, std::int64_t n) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(std::max<std::int64_t>(n, 1));
    };
    state.counters["ours_us"] = perFrame(ours, frames);
    state.counters["floor_us"] = perFrame(floor, floorFrames);
    state.counters["ratio"] = perFrame(ours, frames) / perFrame(floor, floorFrames);
    const auto cpuPerFrame = [](double seconds, std::int64_t n) {
        return seconds * 1e6 / static_cast<double>(std::max<std::int64_t>(n, 1));
    };
    state.counters["ours_cpu_us"] = cpuPerFrame(oursCpu, frames);
    state.counters["floor_cpu_us"] = cpuPerFrame(floorCpu, floorFrames);
    state.counters["ratio_cpu"] = cpuPerFrame(oursCpu, frames) / cpuPerFrame(floorCpu, floorFrames);
    state.counters["floor_frames"] = static_cast<double>(floorFrames);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["floor_rays/frame"] =
        static_cast<double>(rays) / static_cast<double>(std::max<std::int64_t>(floorFrames, 1));
    state.counters["floor_enters/match"] = static_cast<double>(enters) / static_cast<double>(matches);
}

} // namespace
} // namespace matchbench

// Arg 0: frames as they are; arg 1: every frame split by the markers (costs a few clock reads).
BENCHMARK(matchbench::BM_BotsArenaMatch)
    ->ArgName("split")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Last, so its recordings leave the heap of the runs above alone.
BENCHMARK(matchbench::BM_MatchAgainstBareBullet)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
