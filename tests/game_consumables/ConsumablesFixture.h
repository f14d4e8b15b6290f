#pragma once
// A booster and cars with eaters in a world with physics. One physics step per frame of 1/60 s, so a
// contact is reported in the frame its overlap begins.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/trace/Trace.h"
#include "game/consumables/ConsumableDetector.h"
#include "game/consumables/ConsumerBase.h"
#include "game/consumables/LifeTimeIncreaser.h"
#include "game/trails/TailSpawner.h"
#include "tests/support/TestRig.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace consumablestest {

using namespace engine;

// Every trace event as "event field=value ...", text and whole numbers only.
class TraceLines : public TraceSink {
public:
    std::vector<std::string> lines;
    void WriteEvent(std::string_view event, TraceFields fields) override {
        std::string line(event);
        for (const TraceField& f : fields)
            if (f.kind == TraceField::Kind::Text)
                line += " " + std::string(f.name) + "=" + std::string(f.text);
        lines.push_back(line);
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Counts OnConsumed of one consumer.
struct Meals {
    int count = 0;
    void On() { ++count; }
};

struct Car {
    GameObject* root = nullptr;
    ConsumerBase* consumer = nullptr;
    ConsumableDetector* detector = nullptr;
    TailSpawner* spawner = nullptr; // none for a car without a trail
    Meals meals;
};

class ConsumablesFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static inline const Vec3 kBoosterPos{10.0f, 1.0f, 10.0f};
    static inline const Vec3 kAway{30.0f, 0.0f, 30.0f};
    static constexpr float kBoosterRadius = 0.5f;

    ConsumablesFixture() {
        world.Clock().fixedDeltaTime = kFrame;
        Trace::SetSink(&trace);
    }
    ~ConsumablesFixture() override { Trace::SetSink(nullptr); }

    // The booster at kBoosterPos: trigger sphere, LifeTimeIncreaser, a visual child at rest and a particle
    // child.
    LifeTimeIncreaser& MakeBooster() {
        GameObject& object = world.CreateGameObject("Booster");
        object.SetActive(false);
        object.transform().SetPosition(kBoosterPos);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(kBoosterRadius);
        auto& booster = object.AddComponent<LifeTimeIncreaser>();
        GameObject& shown = world.CreateGameObject("Visual", &object.transform());
        booster.visual = &shown;
        booster.consumeParticle =
            &world.CreateGameObject("Burst", &object.transform()).AddComponent<ParticleSystem>();
        object.SetActive(true);
        return booster;
    }

    // A car away from the booster: kinematic body on the root, an eater child with a trigger sphere, the
    // detector and the consumer, and (withTrail) a sibling child with a TailSpawner.
    Car& MakeCar(const std::string& name, bool withTrail = true) {
        Car& car = cars.emplace_back();
        car.root = &world.CreateGameObject(name);
        car.root->transform().SetPosition(kAway);
        car.root->AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& eater = world.CreateGameObject("Eater", &car.root->transform());
        eater.transform().SetLocalPosition({0.0f, 0.5f, 0.5f});
        auto& sphere = eater.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.5f);
        car.detector = &eater.AddComponent<ConsumableDetector>();
        car.consumer = &eater.AddComponent<ConsumerBase>();
        if (withTrail)
            car.spawner =
                &world.CreateGameObject("Trail", &car.root->transform()).AddComponent<TailSpawner>();
        return car;
    }
    void ListenToMeals(Car& car) { car.consumer->OnConsumed.Subscribe(&car.meals, &Meals::On); }

    // Puts the car's eater 0.4 units beside the booster, well inside its reach.
    static void DriveOnto(Car& car) {
        car.root->transform().SetPosition(kBoosterPos - Vec3(0.4f, 0.5f, 0.5f));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // Steps until the condition holds (at most limit frames); returns the frames stepped.
    template <class Condition> int StepUntil(Condition done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    static bool IsParked(const ConsumableBase& booster) {
        return booster.transform().Position() == Vec3(0.0f, 0.0f, -100.0f);
    }
    static SphereCollider& Sphere(ConsumableBase& booster) { return *booster.GetComponent<SphereCollider>(); }
    static Transform& VisualOf(ConsumableBase& booster) { return booster.visual.Get()->transform(); }

    LogCapture log;
    TraceLines trace;
    testrig::Rig rig{{.physics = true}};
    PhysicsWorld& physics = rig.Physics();
    World& world = rig.World();
    Scene& scene = world.CreateScene("game");
    std::deque<Car> cars;
};

} // namespace consumablestest
