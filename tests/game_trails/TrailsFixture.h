#pragma once
// A tiny match for the trail tests: physics, tweens and an asset system over a temporary assets
// directory holding the segment template (linear curves), and a car with a ColorHolder, a death
// trigger and a child carrying the TailSpawner. Frames are 1/8 s so timings come out exact.
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"
#include "game/common/CommonComponents.h"
#include "game/trails/TailPart.h"
#include "game/trails/TailSpawner.h"
#include "game/trails/TrailsComponents.h"
#include "tests/support/TestRig.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace trailstest {

using namespace engine;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

inline const Color kCarColor{0.2f, 0.4f, 0.1f, 0.5f};

// The segment template as the game's data gives it: TailPart root, tailVisual child with filter,
// collider and renderer.
inline const char* kTailPartTemplate = R"({"objects": [
    {"id": 1, "name": "TailPart", "components": [{"type": "TailPart", "fields": {
        "moveUpCurve": "Curves/Linear", "moveDownCurve": "Curves/Linear", "widthUpCurve": "Curves/Linear",
        "tailVisual": {"ref": 2, "component": "Transform"}}}]},
    {"id": 2, "name": "tailVisual", "parent": 1, "components": [
        {"type": "MeshFilter"}, {"type": "MeshCollider", "enabled": false},
        {"type": "MeshRenderer", "fields": {"materials": ["Materials/Trail"]}}]}]})";

class TrailsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    TrailsFixture() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("ta-trails-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "templates");
        RegisterEngineRenderTypes();
        RegisterPhysicsComponents();
        RegisterCommonComponents();
        RegisterTrailsComponents();
        Write("catalogue.json", R"({"templates": {"Trails/TailPart": "templates/TailPart.json"},
            "definitions": {"Curves/Linear": "linear.json", "Materials/Trail": "trail.json"}})");
        Write("linear.json", R"({"type": "Curve", "fields": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}})");
        Write("trail.json",
              R"({"type": "Material", "fields": {"shader": "Lit", "colors": {"_BaseColor": [1, 1, 1, 1]}}})");
        Write("templates/TailPart.json", kTailPartTemplate);
        rig = std::make_unique<testrig::Rig>(
            testrig::Services{.physics = true, .tweens = true, .assetsRoot = root_.string()});
        world = &rig->World();
        assets = &rig->Assets();
        world->CreateScene("game");
    }
    ~TrailsFixture() override {
        rig.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }

    // A car at the origin facing +z; its spawner sits on a child at spawnerLocal, with its own scale.
    TailSpawner& MakeCar(const std::string& templateKey = "Trails/TailPart", Vec3 spawnerLocal = Vec3(0.0f),
                         Vec3 spawnerScale = Vec3(1.0f)) {
        car = &world->CreateGameObject("Car");
        car->AddComponent<ColorHolder>().color = kCarColor;
        trigger = &car->AddComponent<CharacterDeathEventTrigger>();
        GameObject& child = world->CreateGameObject("Spawner", &car->transform());
        child.transform().SetLocalPosition(spawnerLocal);
        child.transform().SetLocalScale(spawnerScale);
        child.SetActive(false);
        spawner = &child.AddComponent<TailSpawner>();
        spawner->_part = AssetReference(templateKey);
        child.SetActive(true);
        return *spawner;
    }
    // Makes a car, lets its template arrive and its first-frame routine take the start point in play.
    TailSpawner& StartPlaying() {
        MakeCar();
        Step();
        Announce(GameplayStates::InGame);
        Step();
        return *spawner;
    }
    // What the state setter does one frame after a request.
    static void Announce(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(state);
    }
    // Moves the car by `by` in world space, then runs a frame.
    void Drive(Vec3 by, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            car->transform().SetPosition(car->transform().Position() + by);
            Step();
        }
    }

    static Transform& Visual(TailPart& part) { return *part.tailVisual.Get(); }
    static MeshCollider& Collider(TailPart& part) {
        return *Visual(part).gameObject().GetComponent<MeshCollider>();
    }
    static MeshRenderer& Renderer(TailPart& part) {
        return *Visual(part).gameObject().GetComponent<MeshRenderer>();
    }
    static const Mesh& MeshOf(TailPart& part) {
        return *Visual(part).gameObject().GetComponent<MeshFilter>()->SharedMesh();
    }
    TailPart& Newest() const { return *spawner->ActiveParts().front().Get(); }

    LogCapture log;
    std::unique_ptr<testrig::Rig> rig;
    World* world = nullptr;
    Assets* assets = nullptr;
    GameObject* car = nullptr;
    CharacterDeathEventTrigger* trigger = nullptr;
    TailSpawner* spawner = nullptr;

private:
    std::filesystem::path root_;
};

} // namespace trailstest
