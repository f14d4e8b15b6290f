/*
 * Runs the spawner on small car templates written to a temporary directory and checks where the
 * cars stand, which colour they get and which one is announced. A test sets up a spawner and
 * raises the arena event, then steps one frame, in which the requested cars arrive and are placed
 * by slot. Results are seen through a trace sink, a listener on the static spawn event and a log
 * capture. The sink and the arena bounds are static as well, so the fixture sets them for each
 * test. The last test covers the skin requester, which loads its template in the same delayed way.
 */
#include "game/cars/PlayerSpawner.h"

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "game/arena/PlayGroundGenerator.h"
#include "game/cars/CarSkinRequester.h"
#include "game/common/ColorHolder.h"
#include "game/common/CommonComponents.h"
#include "tests/support/TestRig.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// This must match the colour in the templates' JSON. It differs from all the slot colours, so a
// car that is not yet coloured can be told from one that is.
const Color kTemplateColour{0.5f, 0.5f, 0.5f, 1.0f};
// The index is the slot: the player has slot 0 and computer cars start at slot 1.
const std::vector<Color> kSlotColours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

struct SpawnLine {
    std::string car;
    std::int64_t slot;
    bool player;
    double x, z, yaw;
};

class SpawnTrace : public TraceSink {
public:
    std::vector<SpawnLine> lines;
    void WriteEvent(std::string_view event, TraceFields fields) override {
        if (event != "spawn") return;
        // Value initialisation leaves zero, false or empty text for a field the event does not
        // carry.
        SpawnLine line{};
        for (const TraceField& f : fields) {
            // The text is copied into a string so that the recorded line owns it after the event
            // is over.
            if (f.name == "car") line.car = std::string(f.text);
            if (f.name == "slot") line.slot = f.integer;
            // The flag arrives as an integer field.
            if (f.name == "player") line.player = f.integer != 0;
            if (f.name == "x") line.x = f.real;
            if (f.name == "z") line.z = f.real;
            if (f.name == "yaw") line.yaw = f.real;
        }
        lines.push_back(line);
    }
};

// Who was announced, and the colour the car had at that moment.
struct Announcements {
    struct Entry {
        Transform* car;
        Color colour;
    };
    std::vector<Entry> entries;
    // The colour is copied during the call, because the spawner may still change it afterwards. A
    // car without a holder is recorded as -1, which no real colour here uses.
    void On(Transform* car) {
        ColorHolder* holder = car->gameObject().GetComponent<ColorHolder>();
        entries.push_back({car, holder ? holder->color : Color(-1.0f)});
    }
};

// Car templates in a temporary assets directory: "PlayerCar" and "AICar" with a ColorHolder,
// "PlainCar" without one, and the skin "Car_0".
class Spawning : public ::testing::Test {
protected:
    Spawning() {
        // Process id and counter together give every fixture its own directory, so tests running
        // side by side do not overwrite each other's templates.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("ta-game-cars-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        RegisterCommonComponents();
        ComponentRegistry::Instance().Register<CarSkinRequester>();
        const std::string holder = R"([{"type": "ColorHolder", "fields": {"color": [0.5, 0.5, 0.5, 1]}}])";
        Write("templates/PlayerCar.json",
              R"({"objects": [{"name": "PlayerCar", "components": )" + holder + "}]}");
        Write("templates/AICar.json", R"({"objects": [{"name": "AICar", "components": )" + holder + "}]}");
        Write("templates/PlainCar.json", R"({"objects": [{"name": "PlainCar"}]})");
        Write("templates/Car_0.json", R"({"objects": [{"name": "Skin", "position": [0, 0.5, 0]}]})");
        Write("catalogue.json", R"({"templates": {"PlayerCar": "templates/PlayerCar.json",
            "AICar": "templates/AICar.json", "PlainCar": "templates/PlainCar.json",
            "Car_0": "templates/Car_0.json"}})");
        // The rig is built here and not as a plain member, because the templates and the catalogue
        // have to be on disk before it is given their directory.
        rig = std::make_unique<testrig::Rig>(testrig::Services{.assetsRoot = root_.string()});
        world = &rig->World();
        world->CreateScene("game");
        Trace::SetSink(&trace);
        PlayerSpawner::OnPlayerSpawned.Subscribe(&announced, &Announcements::On);
        PlayGroundGenerator::PlayGroundBounds = {40, 40};
    }
    ~Spawning() override {
        // The sink is a member of this fixture, so it is detached before it is destroyed. The rig
        // goes next, ahead of the directory it reads from.
        Trace::SetSink(nullptr);
        rig.reset();
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::filesystem::remove_all(root_, ec);
    }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    PlayerSpawner& Spawner(bool spawnPlayer, int aiCount, const char* aiTemplate = "AICar") {
        // The spawner is configured after it is added. That is early enough, because it creates
        // cars only once the arena event is raised.
        spawner = &world->CreateGameObject("spawner").AddComponent<PlayerSpawner>();
        spawner->player = AssetReference("PlayerCar");
        spawner->ai = AssetReference(aiTemplate);
        spawner->spawnPlayer = spawnPlayer;
        spawner->aiCount = aiCount;
        spawner->carColors = kSlotColours;
        return *spawner;
    }
    // The arena announces itself; the cars arrive in the next frame.
    void ArenaReady() {
        PlayGroundGenerator::OnPlayerGroundGenerated.Invoke({40, 40});
        world->Step(1.0f / 60);
    }
    // Only root objects are searched. Placed cars carry their slot number in the name, as in
    // "AICar 1".
    GameObject* Find(const std::string& name) const {
        for (GameObject* root : world->ActiveScene()->Roots())
            if (root->Name() == name) return root;
        return nullptr;
    }

    SpawnTrace trace;
    Announcements announced;
    std::unique_ptr<testrig::Rig> rig;
    World* world = nullptr;
    // The world owns the spawner; this pointer is not valid once the object has been destroyed.
    PlayerSpawner* spawner = nullptr;
    LogCapture log;

private:
    std::filesystem::path root_;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << math::ToText(actual) << " vs " << math::ToText(expected);
}

TEST_F(Spawning, PlayerAndThreeComputerCarsTakeTheFourEdgeSlotsFacingTheCentre) {
    Spawner(true, 3);
    ArenaReady();
    struct Slot {
        const char* name;
        Vec3 position, facing;
        float yaw;
    };
    // Each slot is the middle of an edge, 2 units inside it: in a 40 x 40 arena the middle is 20
    // and the two ends are 2 and 38. Yaw is written from 0 up to 360, so facing -X is 270 and not
    // -90.
    const Slot slots[] = {{"PlayerCar 0", {20, 0, 2}, {0, 0, 1}, 0},
                          {"AICar 1", {38, 0, 20}, {-1, 0, 0}, 270},
                          {"AICar 2", {20, 0, 38}, {0, 0, -1}, 180},
                          {"AICar 3", {2, 0, 20}, {1, 0, 0}, 90}};
    // The count is asserted first because the loop indexes the trace lines, which are expected in
    // slot order.
    ASSERT_EQ(trace.lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(slots[i].name);
        GameObject* car = Find(slots[i].name);
        ASSERT_NE(car, nullptr);
        ExpectNear(car->transform().Position(), slots[i].position);
        ExpectNear(car->transform().Forward(), slots[i].facing);
        EXPECT_EQ(car->GetComponent<ColorHolder>()->color, kSlotColours[i]);
        const SpawnLine& line = trace.lines[i];
        EXPECT_EQ(line.car, slots[i].name);
        EXPECT_EQ(line.slot, static_cast<std::int64_t>(i));
        EXPECT_EQ(line.player, i == 0);
        EXPECT_NEAR(line.x, slots[i].position.x, 1e-4);
        EXPECT_NEAR(line.z, slots[i].position.z, 1e-4);
        EXPECT_NEAR(line.yaw, slots[i].yaw, 1e-3);
    }
    // The player's car is announced, before it takes its slot colour.
    ASSERT_EQ(announced.entries.size(), 1u);
    EXPECT_EQ(announced.entries[0].car, &Find("PlayerCar 0")->transform());
    EXPECT_EQ(announced.entries[0].colour, kTemplateColour);
}

TEST_F(Spawning, WithoutThePlayerTheFirstComputerCarIsAnnouncedWithItsColour) {
    Spawner(false, 2);
    ArenaReady();
    // Slot 0 stays empty without the player. The computer cars keep slots 1 and 2 and do not move
    // up.
    EXPECT_EQ(Find("PlayerCar 0"), nullptr);
    ASSERT_NE(Find("AICar 1"), nullptr);
    ASSERT_NE(Find("AICar 2"), nullptr);
    EXPECT_EQ(Find("AICar 3"), nullptr);
    ExpectNear(Find("AICar 1")->transform().Position(), {38, 0, 20});
    ExpectNear(Find("AICar 2")->transform().Position(), {20, 0, 38});
    ASSERT_EQ(announced.entries.size(), 1u);
    EXPECT_EQ(announced.entries[0].car, &Find("AICar 1")->transform());
    // Unlike the player's car, this one already has its slot colour when it is announced, so
    // listeners cannot rely on one order for both.
    EXPECT_EQ(announced.entries[0].colour, kSlotColours[1]);
}

TEST_F(Spawning, PlayerAloneIsTheOnlyCar) {
    Spawner(true, 0);
    ArenaReady();
    EXPECT_NE(Find("PlayerCar 0"), nullptr);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(Spawning, CarWithoutColorHolderIsPlacedAndLeftUncoloured) {
    Spawner(false, 1, "PlainCar");
    ArenaReady();
    GameObject* car = Find("PlainCar 1");
    ASSERT_NE(car, nullptr);
    ExpectNear(car->transform().Position(), {38, 0, 20});
    // A missing holder is an accepted setup, so it must not even cause a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(Spawning, SlotsReadTheBoundsWhenTheCarIsPlaced) {
    Spawner(true, 1);
    PlayGroundGenerator::OnPlayerGroundGenerated.Invoke({40, 40});
    // The bounds change after the event but before the cars arrive. With 30 x 10 the first slot is
    // at x = 30 / 2 = 15, z = 2 and the second at x = 30 - 2 = 28, z = 10 / 2 = 5, so the 40 x 40
    // sent with the event is not what places them.
    PlayGroundGenerator::PlayGroundBounds = {30, 10};
    world->Step(1.0f / 60);
    ExpectNear(Find("PlayerCar 0")->transform().Position(), {15, 0, 2});
    ExpectNear(Find("AICar 1")->transform().Position(), {28, 0, 5});
}

TEST_F(Spawning, SlotOutsideTheFourWarnsTwiceAndLeavesTheCarOutsideFacingUp) {
    // Four computer cars take slots 1 to 4, and slot 4 is one past the last edge.
    Spawner(false, 4);
    // A fifth colour gives index 4 an entry, so the position is the only thing out of range in
    // this test.
    spawner->carColors.push_back({1, 1, 1, 1});
    ArenaReady();
    GameObject* car = Find("AICar 4");
    ASSERT_NE(car, nullptr);
    ExpectNear(car->transform().Position(), {0, 0, -10});
    ExpectNear(car->transform().Forward(), {0, 1, 0});
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning) {
            EXPECT_EQ(line.message, "Character Index not suitable, return Vector3.back*10");
            ++warnings;
        }
    EXPECT_EQ(warnings, 2);
}

TEST_F(Spawning, SpawnerGoneBeforeTheCarArrivesLeavesTheCarUnplaced) {
    // In one frame the arena announces itself and the spawner's scene object goes.
    struct AnnounceAndDrop : Behaviour {
        PlayerSpawner* spawner = nullptr;
        void Update() override {
            if (!spawner) return;
            PlayGroundGenerator::OnPlayerGroundGenerated.Invoke({40, 40});
            // The object goes at the end of this frame, while the car requested by the event is
            // still on its way.
            gameObject().GetWorld().Destroy(spawner->gameObject());
            // Clearing the pointer makes this run once and keeps later frames from touching a
            // destroyed spawner.
            spawner = nullptr;
        }
    };
    Spawner(true, 0);
    world->CreateGameObject("driver").AddComponent<AnnounceAndDrop>().spawner = spawner;
    world->Step(1.0f / 60);
    world->Step(1.0f / 60);
    // The car exists under its bare template name, since the slot number is added only when the
    // spawner places it.
    ASSERT_NE(Find("PlayerCar"), nullptr);
    EXPECT_TRUE(announced.entries.empty());
    EXPECT_TRUE(log.Contains("PlayerSpawner gone", LogLevel::Warning));
}

TEST_F(Spawning, SkinIsCreatedUnderTheRequesterAtItsLocalPlacementAndAnnounced) {
    struct Heard {
        std::vector<GameObject*> skins;
        void On(GameObject* skin) { skins.push_back(skin); }
    } heard;
    GameObject& car = world->CreateGameObject("car");
    car.transform().SetPosition({5, 0, 5});
    auto& requester = car.AddComponent<CarSkinRequester>();
    // The listener is attached before the first step, so it is in place before the skin is even
    // requested.
    requester.OnSkinSpawned.Subscribe(&heard, &Heard::On);
    world->Step(1.0f / 60); // first frame: the request
    EXPECT_EQ(car.transform().ChildCount(), 0u);
    world->Step(1.0f / 60);
    ASSERT_EQ(car.transform().ChildCount(), 1u);
    GameObject& skin = car.transform().GetChild(0)->gameObject();
    ExpectNear(skin.transform().LocalPosition(), {0, 0.5f, 0});
    // The car stands at (5, 0, 5) and the template's own offset is (0, 0.5, 0), so the skin ends
    // up at (5, 0.5, 5).
    ExpectNear(skin.transform().Position(), {5, 0.5f, 5});
    // Comparing the whole list also proves that the skin was announced exactly once.
    EXPECT_EQ(heard.skins, std::vector<GameObject*>{&skin});
}

} // namespace
