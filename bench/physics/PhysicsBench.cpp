// One physics step of the arena: 4 cars driven by MovePosition, 100 / 1,000 /
// 10,000 static hull segments of which one a step (60 a second) is taken up
// and laid again with a refilled mesh, and 80 probe rays a step. Each
// iteration runs the step through our components and the same work against
// bare Bullet, so the cost of our layer reads as a ratio (goal: at most 1.3).
// Heap blocks are counted for our step once warm (the goal is zero): operator new's, and every block
// taken from the C heap, which includes those and Bullet's own.
#include "../support/AllocationCounter.h"
#include "../support/MallocCounter.h"
#include "ArenaPlan.h"
#include "BareBulletScene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <chrono>

using namespace engine;

namespace physicsbench {
namespace {

long gStep = 0; // steps taken by the engine scene, read by its components

class CarDriver : public Behaviour {
public:
    int car = 0;
    long rayHits = 0;
    long enters = 0;

    void FixedUpdate() override {
        const long next = gStep + 1;
        Vec3 target = CarPosition(car, next);
        body_->MovePosition({target.x, transform().Position().y, target.z});
        Quat turn = math::Euler(0, CarYaw(car, next), 0);
        body_->MoveRotation(turn);
        Vec3 origin = Vec3(target.x, transform().Position().y, target.z) + turn * Vec3(0, 0.1f, 1.0f);
        RaycastHit hit;
        for (int ray = 0; ray < kRaysPerCar; ++ray)
            if (Physics::Raycast(origin, RayDirection(CarYaw(car, next), ray), kRayLength, 1 << kWallLayer,
                                 hit))
                ++rayHits;
    }
    void Awake() override { body_ = GetComponent<Rigidbody>(); }
    void OnCollisionEnter(const Collision&) override { ++enters; }

private:
    Rigidbody* body_ = nullptr;
};

// Takes up the oldest segment each step and lays it again with a freshly filled mesh, as a trail does.
class TrailLayer : public Behaviour {
public:
    std::vector<MeshCollider*> segments;

    void FixedUpdate() override {
        MeshCollider& segment =
            *segments[static_cast<std::size_t>(gStep % static_cast<long>(segments.size()))];
        segment.SetEnabled(false);
        const std::shared_ptr<Mesh>& mesh = segment.SharedMesh();
        mesh->SetVertices(vertices_.data(), vertices_.size());
        segment.SetSharedMesh(mesh);
        segment.transform().SetPositionAndRotation(LaidPlace(gStep), math::Euler(0, LaidYaw(gStep), 0));
        segment.SetEnabled(true);
    }

    // The 24 vertices of a segment's prism, four per face.
    static std::vector<Vec3> PrismVertices() {
        auto c = SegmentCorners(); // F0 F1 B0 B1, then the same on top
        return {c[0], c[1], c[3], c[2], c[6], c[4], c[0], c[2], c[4], c[5], c[1], c[0],
                c[7], c[6], c[2], c[3], c[5], c[7], c[3], c[1], c[6], c[7], c[5], c[4]};
    }

private:
    std::vector<Vec3> vertices_ = PrismVertices();
};

class EngineScene {
public:
    explicit EngineScene(int count) : runtime_(PhysicsOnly()), world_(runtime_.Start()) {
        gStep = 0;
        world_.Clock().fixedDeltaTime = kStep;
        GameObject& floor = world_.CreateGameObject("floor");
        floor.transform().SetPosition({50, -0.5f, 50});
        floor.AddComponent<BoxCollider>().SetSize({120, 1, 120});

        std::vector<int> triangles;
        for (int face = 0; face < 6; ++face)
            for (int i : {3, 1, 0, 3, 2, 1})
                triangles.push_back(4 * face + i);
        std::vector<Vec3> vertices = TrailLayer::PrismVertices();
        std::vector<Vec3> places = GridPlaces(count);
        GameObject& trail = world_.CreateGameObject("trail");
        auto& layer = trail.AddComponent<TrailLayer>();
        for (int i = 0; i < count; ++i) {
            GameObject& segment = world_.CreateGameObject("segment");
            segment.SetLayer(kWallLayer);
            segment.transform().SetPositionAndRotation(places[static_cast<std::size_t>(i)],
                                                       math::Euler(0, static_cast<float>(i * 37 % 180), 0));
            auto mesh = std::make_shared<Mesh>();
            mesh->SetVertices(vertices);
            mesh->SetTriangles(triangles);
            auto& collider = segment.AddComponent<MeshCollider>();
            collider.SetSharedMesh(mesh);
            layer.segments.push_back(&collider);
        }
        for (int car = 0; car < kCars; ++car) {
            GameObject& object = world_.CreateGameObject("car");
            object.SetLayer(kCarLayer);
            object.transform().SetPositionAndRotation(CarPosition(car, 0), math::Euler(0, CarYaw(car, 0), 0));
            object.AddComponent<BoxCollider>().SetSize(kCarSize);
            object.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
            auto& driver = object.AddComponent<CarDriver>();
            driver.car = car;
            drivers_.push_back(&driver);
        }
    }

    void Step() {
        world_.Step(kStep);
        ++gStep;
    }
    long Enters() const {
        long n = 0;
        for (CarDriver* d : drivers_)
            n += d->enters;
        return n;
    }
    long RayHits() const {
        long n = 0;
        for (CarDriver* d : drivers_)
            n += d->rayHits;
        return n;
    }

private:
    // The engine's runtime with only the physics world switched on: the step is physics alone.
    static RuntimeOptions PhysicsOnly() {
        RuntimeOptions options;
        options.preferences = false;
        options.sdk = false;
        options.input = false;
        options.tweens = false;
        return options;
    }

    Runtime runtime_;
    World& world_;
    std::vector<CarDriver*> drivers_;
};

void BM_PhysicsStep(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    EngineScene ours(segments);
    BareBulletScene bare(segments);
    for (int i = 0; i < 120; ++i) {
        ours.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    std::uint64_t allocations = 0, mallocs = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::AllocationCount();
        const std::uint64_t mallocsBefore = benchsupport::MallocCount();
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        allocations += benchsupport::AllocationCount() - before;
        mallocs += benchsupport::MallocCount() - mallocsBefore;
        bare.Step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
        ++steps;
    }
    auto us = [steps](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(steps);
    };
    state.counters["ours_us"] = us(oursTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["ratio"] = us(oursTime) / us(bareTime);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["mallocs/step"] = static_cast<double>(mallocs) / static_cast<double>(steps);
    state.counters["enters"] = static_cast<double>(ours.Enters());
    state.counters["bare_enters"] = static_cast<double>(bare.Enters());
    state.counters["ray_hits"] = static_cast<double>(ours.RayHits());
    state.counters["bare_ray_hits"] = static_cast<double>(bare.RayHits());
}

} // namespace
} // namespace physicsbench

BENCHMARK(physicsbench::BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
