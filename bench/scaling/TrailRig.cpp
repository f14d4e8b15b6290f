/*
 * Builds a throwaway copy of the assets with a generated scene, starts the engine on it and drives
 * carriers along rows so that their spawners lay trails. The constructor loads the scene, collects
 * carriers and spawners, and only then announces the in-game state. Each step places the carriers
 * from the frame count and runs one world step between the split's frame marks. The segment counts
 * are summed over the spawners found at load.
 */
#include "TrailRig.h"

#include "app/Host.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/TypeRegistration.h"
#include "game/trails/TailSpawner.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace scalingbench {
namespace {

namespace fs = std::filesystem;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

constexpr const char* kSceneKey = "ScalingRig";
constexpr float kRowLength = 180.0f;
constexpr float kRowSpacing = 1.5f;
constexpr float kCarrierHeight = 0.25f; // the car's centre; its spawner sits 0.25 lower, on the floor
// The segment template's rise and fall (templates/TailPart.json), and the frame each life waits.
constexpr float kRiseAndFall = 0.6f;
// Each carrier lays one segment every second frame at 60 frames a second, so four carriers lay 120
// a second.
constexpr float kLaysPerSecond = TrailRig::kCarriers * 60.0f / 2.0f;

// Where carrier `index` is after `distance` units: along rows of its own strip, turning at each end.
void CarrierPlace(int index, float distance, engine::Vec3& position, float& yaw) {
    // Distance 200 gives row 1 and along 20, heading back west: x = 10 + 180 - 20 = 170, z 1.5
    // further on. At a turn x is continuous and only z jumps. Strips start 50 apart, so row 33, at
    // 49.5, is the last before the next strip's start.
    const auto row = static_cast<int>(distance / kRowLength);
    const float along = std::fmod(distance, kRowLength);
    const bool east = row % 2 == 0;
    position = {10.0f + (east ? along : kRowLength - along), kCarrierHeight,
                20.0f + 50.0f * static_cast<float>(index) + kRowSpacing * static_cast<float>(row)};
    yaw = east ? 90.0f : 270.0f;
}

nlohmann::json SceneFile(float standingTime) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"id", 1},
                       {"name", "Floor"},
                       {"position", {100, -0.5, 100}},
                       {"layer", 6},
                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {220, 1, 220}}}}}}}});
    for (int i = 0; i < TrailRig::kCarriers; ++i) {
        // Carriers take even ids and their spawners the odd one after, 10 and 11, then 12 and 13,
        // clear of the floor's 1. The constructor finds carriers by the start of their name.
        const int id = 10 + 2 * i;
        objects.push_back(
            {{"id", id},
             {"name", "Carrier " + std::to_string(i)},
             {"layer", 7},
             {"components",
              {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
               {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 0.5, 1.2}}}}},
               {{"type", "ColorHolder"}, {"fields", {{"color", {0.2 * i, 0.5, 1.0 - 0.2 * i, 1.0}}}}}}}});
        objects.push_back(
            {{"id", id + 1},
             {"name", "TailSpawner"},
             {"parent", id},
             {"position", {0, -0.25, -1.8}},
             {"components",
              {{{"type", "TailSpawner"},
                {"fields", {{"_part", "Trails/TailPart"}, {"_tailPartLifeDuration", standingTime}}}}}}});
    }
    return json{{"objects", objects}};
}

// A copy of the assets with the rig's scene added to the catalogue.
fs::path AssetsWithRigScene(float standingTime) {
    // Process id and counter give each rig its own directory; the removal below clears leftovers
    // from an earlier process with the same id.
    static std::atomic<int> counter{0};
    fs::path root = fs::temp_directory_path() /
                    ("ta-scaling-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(app::FindAssetsRoot(), root, fs::copy_options::recursive);
    nlohmann::json catalogue;
    std::ifstream(root / "catalogue.json") >> catalogue;
    catalogue["scenes"][kSceneKey] = "scenes/ScalingRig.json";
    // The reading stream above was a temporary, already closed, so the same file can be truncated
    // here. These writers also close at the end of their statements, before the engine reads the
    // files.
    std::ofstream(root / "catalogue.json") << catalogue.dump(1);
    std::ofstream(root / "scenes" / "ScalingRig.json") << SceneFile(standingTime).dump(1);
    return root;
}

} // namespace

float TrailRig::StandingTimeFor(int segments) {
    // The standing count is the laying rate times a segment's life. At 120 a second, 1,000
    // segments need 8.33 s, of which 0.6 s is rise and fall and two frames are waiting. Below
    // about 72 segments the result is clamped to zero.
    const float life = static_cast<float>(segments) / kLaysPerSecond;
    return std::max(0.0f, life - kRiseAndFall - 2.0f * kDeltaTime);
}

TrailRig::TrailRig(float standingTime) : standingTime_(standingTime) {
    engine::Log::SetConsoleEnabled(false);
    logListener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors_;
    });
    root_ = AssetsWithRigScene(standingTime);
    RegisterAllTypes();

    // The engine's services as the host makes them, less the store, the SDK and input, which a
    // trail's frame does not use; the split's marks sit between them.
    engine::RuntimeOptions services;
    services.preferences = false;
    services.sdk = false;
    services.input = false;
    services.assetsRoot = root_.string();
    runtime_ = std::make_unique<engine::Runtime>(services);
    engine::RuntimeHooks hooks;
    // The hooks point into split_, so it must outlive the runtime.
    hooks.beforeInput.push_back(&split_.Head());
    hooks.beforePhysics.push_back(&split_.PhysicsBegin());
    hooks.afterPhysics.push_back(&split_.PhysicsEnd());
    engine::World& world = runtime_->Start(hooks);
    world.AddSubsystem(&split_.Tail());

    auto load = runtime_->Assets().LoadSceneAsync(kSceneKey, engine::LoadSceneMode::Single);
    world.Step(kDeltaTime); // the scene arrives
    world.Step(kDeltaTime); // the spawners' templates arrive and their first-frame routines listen
    // If the load has not finished, both lists stay empty and the segment counts read zero.
    if (engine::Scene* scene = load.IsDone() ? load.Result().GetScene() : nullptr) {
        world.SetActiveScene(*scene);
        for (engine::GameObject* root : scene->Roots())
            if (root->Name().rfind("Carrier", 0) == 0) carriers_.emplace_back(root);
        for (engine::GameObject* root : scene->Roots())
            root->GetComponentsInChildren<TailSpawner>(spawners_);
    }
    // The scene file gives carriers no position, so they are placed before the state change. That
    // event must follow the two steps above, or the spawners would not be listening yet.
    PlaceCarriers();
    GameplayStateChangeEventChannel::InvokeStateChangeEvent(GameplayStates::InGame);
    split_.Clear();
}

TrailRig::~TrailRig() {
    // The runtime goes first, while the split, the log listener and the copied assets still exist.
    // The listener captures this, so it has to be removed before the rig is gone.
    runtime_.reset();
    engine::Log::RemoveListener(logListener_);
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

void TrailRig::PlaceCarriers() {
    // Computed from the frame count rather than added up, so rounding does not build up.
    const float distance = static_cast<float>(frame_) * kStepLength;
    for (std::size_t i = 0; i < carriers_.size(); ++i) {
        engine::GameObject* carrier = carriers_[i].Get();
        if (!carrier) continue;
        engine::Vec3 position;
        float yaw = 0.0f;
        CarrierPlace(static_cast<int>(i), distance, position, yaw);
        carrier->transform().SetPositionAndRotation(position, engine::math::Euler(0.0f, yaw, 0.0f));
    }
}

void TrailRig::Step() {
    ++frame_;
    // Placed before BeginFrame, so the rig's own moving of carriers stays out of the timed frame.
    PlaceCarriers();
    split_.BeginFrame();
    runtime_->World().Step(kDeltaTime);
    split_.EndFrame();
}

int TrailRig::WarmUpFrames() const {
    // A turn lays one segment out of step, so the pools reach their size only once a segment laid
    // at each end of a row has come back.
    const float turns = 2.0f * kRowLength / kStepLength;
    // Two full rows, then one whole segment life with a second to spare: a standing time of 5 s
    // adds 6.6 s of frames.
    return static_cast<int>(turns + (standingTime_ + kRiseAndFall + 1.0f) / kDeltaTime);
}

std::size_t TrailRig::Standing() const {
    std::size_t n = 0;
    for (const TailSpawner* spawner : spawners_)
        n += spawner->ActiveParts().size();
    return n;
}

std::size_t TrailRig::Pooled() const {
    std::size_t n = 0;
    for (const TailSpawner* spawner : spawners_)
        n += spawner->PooledParts().size();
    return n;
}

} // namespace scalingbench
