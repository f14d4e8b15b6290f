// One frame of the World with many updating components and many routines
// waiting frames: time per component per frame, and heap allocations per
// frame once the frame is warm (the goal is zero).
#include "../support/AllocationCounter.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

struct Waiter : Behaviour {
    int frames = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.CreateScene("bench");
    for (int i = 0; i < count; ++i) {
        world.CreateGameObject("spinner").AddComponent<Spinner>();
        world.CreateGameObject("waiter").AddComponent<Waiter>();
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);

    std::uint64_t allocationsBefore = benchsupport::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60);
        ++frames;
    }
    std::uint64_t allocations = benchsupport::AllocationCount() - allocationsBefore;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["ns/component"] = benchmark::Counter(static_cast<double>(frames) * 2 * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
