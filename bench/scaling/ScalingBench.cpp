// Trails at scale: the frame's cost with about 100, 1,000 and 10,000 trail segments laid at once (the
// real TailSpawner and TailPart from the repository's data, the standing time raised in the rig's own
// scene file), four carriers each laying a segment every other frame. Timed once every trail has
// reached its length; the goal is at most 1 ms a frame at 10,000, growing no faster than the count.
// Heap blocks per frame are counted as the match bench counts them (the goal is zero).
#include "../support/AllocationCounter.h"
#include "../support/MallocCounter.h"
#include "TrailRig.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace scalingbench {
namespace {

constexpr int kTimedFrames = 1200; // 20 s of play at the host's default frame

void BM_StandingSegments(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    TrailRig rig(TrailRig::StandingTimeFor(wanted));
    for (int frame = 0; frame < rig.WarmUpFrames(); ++frame)
        rig.Step();
    rig.Split().Clear();

    std::uint64_t allocations = 0, mallocs = 0;
    double standing = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::AllocationCount();
        const std::uint64_t mallocsBefore = benchsupport::MallocCount();
        rig.Step();
        allocations += benchsupport::AllocationCount() - before;
        mallocs += benchsupport::MallocCount() - mallocsBefore;
        standing += static_cast<double>(rig.Standing());
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    const auto us = [n](matchbench::FrameSplit::Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    matchbench::FrameSplit& split = rig.Split();
    state.counters["segments"] = standing / n;
    state.counters["pooled"] = static_cast<double>(rig.Pooled());
    state.counters["frame_us"] = us(split.Total());
    state.counters["logic_us"] = us(split.Logic());
    state.counters["physics_us"] = us(split.Physics());
    state.counters["rest_us"] = us(split.Rest());
    state.counters["ns/segment"] = us(split.Total()) * 1000.0 / (standing / n);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["mallocs/frame"] = static_cast<double>(mallocs) / n;
    state.counters["errors"] = static_cast<double>(rig.Errors());
}

} // namespace
} // namespace scalingbench

BENCHMARK(scalingbench::BM_StandingSegments)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(scalingbench::kTimedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
