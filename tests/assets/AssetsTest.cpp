// The asset system's operations: frame-exact completion, single and additive
// loads, unloads, template instantiation, and refused or unknown keys.
#include "tests/assets/TestTypes.h"

#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>
#include <unistd.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives each test a small catalogue with two scenes and one template, and records what happens to
// scenes as text such as "loaded A". The tests start operations, call Step to let a frame finish
// them, and then look at the handles, the World, the Probe journal and the logged errors.
class AssetsTest : public AssetsFixture {
protected:
    AssetsTest() {
        WriteCatalogue(R"("scenes": {"A": "scenes/a.json", "B": "scenes/b.json"},
                          "templates": {"Car_0": "templates/car.json"})");
        Write("scenes/a.json", R"({"objects": [{"name": "InA", "components": [{"type": "Probe"}]}]})");
        Write("scenes/b.json", R"({"objects": [{"name": "InB", "components": [{"type": "Probe"}]}]})");
        // The car's Probe refers to id 2, the wheel. An id has meaning only inside the file, so
        // each copy has to turn it into a pointer to its own wheel.
        Write("templates/car.json", R"({"objects": [
            {"id": 1, "name": "Car", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "Probe", "fields": {"other": {"ref": 2}}}]},
            {"id": 2, "name": "Wheel", "parent": 1, "position": [0, 0, 1]}]})");
        assets->SetSceneObserver([this](SceneEventKind kind, const std::string& scene) {
            events.push_back(std::string(SceneEventName(kind)) + " " + scene);
        });
    }
    std::vector<std::string> events;
};

// Traced by frames: the initialisation starts in frame 0 and completes in frame 1. The scene load
// started by its call-back then waits for frame 2, even though it was asked for while completions
// were being handed out.
TEST_F(AssetsTest, EveryOperationCompletesOnTheFrameAfterItStarted) {
    std::vector<std::string> order;
    auto init = assets->InitializeAsync();
    // Lives outside the call-back, which fills it in, so the test can go on asking about the load
    // after the first step.
    AsyncOperation<SceneInstance> chained;
    std::int64_t chainedFrame = -1;
    init.Completed([&](const AsyncOperation<bool>& op) {
        order.push_back("init " + std::to_string(world->Clock().frameCount));
        EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
        // Started inside a completion: completes on the next frame, not in this pass.
        chained = assets->LoadSceneAsync("A", LoadSceneMode::Single);
        chained.Completed([&](const auto&) { chainedFrame = world->Clock().frameCount; });
    });
    EXPECT_FALSE(init.IsDone());
    EXPECT_EQ(init.Status(), AsyncOperationStatus::None);
    Step();
    EXPECT_TRUE(init.IsDone());
    EXPECT_FALSE(chained.IsDone());
    Step();
    EXPECT_EQ(chainedFrame, 2);
    EXPECT_THAT(order, ElementsAre("init 1"));

    // A call-back added after completion runs at once.
    bool late = false;
    chained.Completed([&](const auto&) { late = true; });
    EXPECT_TRUE(late);
    EXPECT_TRUE(Errors().empty());
}

// All four complete in the same step. B goes first with 200, the two loads with 10 keep the order
// they were started in, and the car comes last although it was started second, as it was given no
// priority.
TEST_F(AssetsTest, SameFrameCompletionsGoByPriorityThenStartOrder) {
    std::vector<std::string> order;
    // The name is captured by value because record has returned long before its lambda runs. The
    // list is captured by reference and outlives the step.
    auto record = [&](const char* name) { return [&order, name](const auto&) { order.push_back(name); }; };
    assets->LoadSceneAsync("A", LoadSceneMode::Additive, true, 10).Completed(record("A10"));
    assets->InstantiateAsync("Car_0").Completed(record("car"));
    assets->LoadSceneAsync("B", LoadSceneMode::Additive, true, 200).Completed(record("B200"));
    assets->LoadSceneAsync("A", LoadSceneMode::Additive, true, 10).Completed(record("A10 again"));
    Step();
    EXPECT_THAT(order, ElementsAre("B200", "A10", "A10 again", "car"));
}

TEST_F(AssetsTest, SingleLoadClosesEveryOpenSceneAdditiveKeepsThem) {
    // Weak handles turn empty once their target is freed, so they show the closing without keeping
    // the scene or its object alive.
    Weak<Scene> boot(world->CreateScene("Boot"));
    Weak<GameObject> bootObject(world->CreateGameObjectIn(*boot, "BootThing"));
    auto a = assets->LoadSceneAsync("A", LoadSceneMode::Single);
    Step();
    EXPECT_FALSE(boot) << "the closed scene is freed at the end of the frame";
    EXPECT_EQ(world->LoadedSceneCount(), 1);
    EXPECT_EQ(world->ActiveScene(), a.Result().GetScene());
    EXPECT_FALSE(bootObject) << "closed scenes lose their objects at the end of the frame";

    auto b = assets->LoadSceneAsync("B", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(world->LoadedSceneCount(), 2);
    EXPECT_TRUE(a.Result().IsLoaded());
    EXPECT_EQ(world->ActiveScene(), a.Result().GetScene()) << "an additive load leaves the active scene";
    // Makes B the active scene, so the next single load has to close an active scene and another
    // one that is not active.
    world->SetActiveScene(*b.Result().GetScene());

    assets->LoadSceneAsync("A", LoadSceneMode::Single);
    Step();
    EXPECT_EQ(world->LoadedSceneCount(), 1);
    EXPECT_FALSE(a.Result().IsLoaded());
    EXPECT_FALSE(b.Result().IsLoaded());
    // Scenes close in the order they were opened, A before B, and both before the new one is
    // reported as loaded. The load in between gives no "active" line: "active B" comes from the
    // explicit call.
    EXPECT_THAT(events, ElementsAre("active Boot", "unloaded Boot", "loaded A", "active A", "loaded B",
                                    "active B", "unloaded A", "unloaded B", "loaded A", "active A"));
}

// A single load closes the open scenes only if it has something to put in their place. An unknown
// key must not leave the game with no scene at all.
TEST_F(AssetsTest, FailedSingleLoadLeavesOpenScenesAlone) {
    world->CreateScene("Boot");
    auto op = assets->LoadSceneAsync("Missing", LoadSceneMode::Single);
    Step();
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(world->LoadedSceneCount(), 1);
}

TEST_F(AssetsTest, UnloadDestroysTheScenesObjectsAndTheHandleReadsNotLoaded) {
    auto load = assets->LoadSceneAsync("A", LoadSceneMode::Additive);
    Step();
    // A copy of the handle, yet it follows the unload: it reads as loaded until the operation
    // completes and as not loaded from then on.
    SceneInstance instance = load.Result();
    Weak<GameObject> object(Find(*instance.GetScene(), "InA"));
    ASSERT_TRUE(instance.IsLoaded());

    auto unload = assets->UnloadSceneAsync(instance, true);
    EXPECT_TRUE(instance.IsLoaded()) << "the unload happens when it completes";
    Step();
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(instance.IsLoaded());
    EXPECT_FALSE(object);
    // The record outlives the scene, so a handle kept by the caller can still be asked after the
    // unload.
    EXPECT_TRUE(instance.Record()->released);
    EXPECT_EQ(world->LoadedSceneCount(), 0);
    EXPECT_THAT(Probe::Journal(), ElementsAre("awake InA", "destroy InA"));

    // Unloading again fails; the operation carries the error for the caller to report.
    auto again = assets->UnloadSceneAsync(instance);
    Step();
    EXPECT_EQ(again.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(again.ErrorText(), "Cannot unload scene 'A': it is not loaded");
    // A handle that was never given a scene answers false as well, so callers need no separate
    // check before asking.
    EXPECT_FALSE(SceneInstance().IsLoaded());
}

// Loading and waking are two steps here. With false as the third argument the load succeeds while
// its objects stay inactive and no Probe has awoken; ActivateScene then wakes them.
TEST_F(AssetsTest, SceneLoadedAsleepWakesOnActivation) {
    auto op = assets->LoadSceneAsync("A", LoadSceneMode::Additive, false);
    Step();
    ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
    GameObject* object = Find(*op.Result().GetScene(), "InA");
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_TRUE(Probe::Journal().empty());
    EXPECT_TRUE(assets->ActivateScene(op.Result()));
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_THAT(Probe::Journal(), ElementsAre("awake InA"));
    // The scene is already awake, so a second activation changes nothing and says so by returning
    // false.
    EXPECT_FALSE(assets->ActivateScene(op.Result()));
}

TEST_F(AssetsTest, InstantiateByKeyHonoursParentAndPlacement) {
    auto scene = assets->LoadSceneAsync("A", LoadSceneMode::Single);
    Step();
    // Made after the single load has completed, since that load closes the open scenes and takes
    // their objects with them.
    GameObject& holder = world->CreateGameObject("Holder");
    holder.transform().SetPosition(Vec3(10, 0, 0));

    // The same template placed in three ways: relative to the parent, under the parent but keeping
    // the template's own place in the world, and without a parent.
    auto local = assets->InstantiateAsync("Car_0", &holder.transform());
    auto worldSpace = assets->InstantiateAsync("Car_0", &holder.transform(), true);
    auto free = assets->InstantiateAsync(AssetReference("Car_0"));
    EXPECT_FALSE(local.IsDone());
    Step();
    ASSERT_EQ(local.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_EQ(worldSpace.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_EQ(free.Status(), AsyncOperationStatus::Succeeded);

    GameObject* a = local.Result().Get();
    EXPECT_EQ(a->transform().Parent(), &holder.transform());
    // The template's position (1, 2, 3) is taken as local to the holder at (10, 0, 0), which gives
    // (11, 2, 3). The copy made with true stays at (1, 2, 3) although it has the same parent.
    EXPECT_NEAR(glm::distance(a->transform().Position(), Vec3(11, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(worldSpace.Result()->transform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    GameObject* b = free.Result().Get();
    EXPECT_EQ(b->transform().Parent(), nullptr);
    // Without a parent to follow, the copy goes into the active scene, which is A after the single
    // load.
    EXPECT_EQ(b->GetScene(), scene.Result().GetScene());
    EXPECT_NEAR(glm::distance(b->transform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);

    // References inside the template point into each copy.
    ASSERT_EQ(a->transform().ChildCount(), 1u);
    EXPECT_EQ(a->GetComponent<Probe>()->other.Get(), &a->transform().GetChild(0)->gameObject());
    // Parsed once, and the stored template never ran.
    EXPECT_EQ(assets->TemplateCount(), 1u);
    EXPECT_THAT(Probe::Journal(), ElementsAre("awake InA", "awake Car", "awake Car", "awake Car"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AssetsTest, InstantiateFailsWhenTheParentDiesFirst) {
    GameObject& holder = world->CreateGameObject("Holder");
    auto op = assets->InstantiateAsync("Car_0", &holder.transform());
    // Destroyed between the request and its completion. The operation has to notice this when it
    // completes and fail, not place the car without the parent it was meant for.
    world->Destroy(holder);
    Step();
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("Cannot instantiate 'Car_0': its parent was destroyed first"));
}

TEST_F(AssetsTest, UnknownAndRefusedKeysFailWithOneErrorLineAndTheRunGoesOn) {
    // This is a valid scene file, so the absolute path and the symlink are refused for where they
    // lead and not because nothing is there.
    std::filesystem::create_directories(base_ / "outside");
    std::ofstream(base_ / "outside" / "s.json") << R"({"objects": []})";
    std::filesystem::create_directory_symlink(base_ / "outside", Root() / "linked");
    Write("scenes/plain.json", R"({"objects": [{"name": "ByPath"}]})");

    struct Case {
        std::string key;
        std::string expected;
    };
    // The texts are matched as parts of the error line. For the absolute path the part leaves out
    // the key, which changes with the test's directory.
    const Case cases[] = {
        {"Nope", "Unknown asset key 'Nope': no scene of that key in the catalogue"},
        {"Car_0", "Asset key 'Car_0' names a template, not a scene"},
        {"../outside/s.json", "Asset key '../outside/s.json' refused: '..' leaves assets/"},
        {(base_ / "outside" / "s.json").string(), "refused: absolute path leaves assets/"},
        {"linked/s.json", "Asset key 'linked/s.json' refused: a symlink leads out of assets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each key, so the count of one below belongs to this key alone.
        log.Clear();
        auto op = assets->LoadSceneAsync(c.key, LoadSceneMode::Additive);
        Step();
        EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr(c.expected));
        // The caller gets the same text through the operation as the log shows, so either is
        // enough to find the cause.
        EXPECT_EQ(op.ErrorText(), Errors()[0]);
    }
    auto unknownTemplate = assets->InstantiateAsync("Car_9");
    Step();
    EXPECT_EQ(unknownTemplate.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(world->LoadedSceneCount(), 0);

    // A path below assets/ works as a key.
    auto byPath = assets->LoadSceneAsync("scenes/plain.json", LoadSceneMode::Additive);
    Step();
    ASSERT_EQ(byPath.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_NE(Find(*byPath.Result().GetScene(), "ByPath"), nullptr);
}

TEST_F(AssetsTest, AMissingTemplateFileIsReportedOncePerSceneLoadOrCatalogueRead) {
    WriteCatalogue(R"("scenes": {"A": "scenes/a.json"}, "templates": {"Gone": "templates/gone.json"})");
    const std::string missing = "templates/gone.json: cannot read the file";
    // Asks for the missing template several times within one frame. Each operation must fail with
    // the full reason, even when the log line for it has already been written.
    auto request = [this](int count) {
        std::vector<AsyncOperation<Weak<GameObject>>> ops;
        for (int i = 0; i < count; ++i)
            ops.push_back(assets->InstantiateAsync("Gone"));
        Step();
        for (const auto& op : ops) {
            EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
            EXPECT_THAT(op.ErrorText(), HasSubstr("templates/gone.json: cannot read the file"));
        }
    };
    // The logged errors go 1, 1, 2, 3, 3: one for the first three requests, none for the next two,
    // one more after the scene load, one more after the catalogue read, and none for the last
    // request.
    request(3); // three cars asked for in one frame
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr(missing)));
    request(2); // and again later in the same scene
    EXPECT_EQ(Errors().size(), 1u);

    assets->LoadSceneAsync("A", LoadSceneMode::Additive);
    Step();
    request(3);
    EXPECT_EQ(Errors().size(), 2u) << "a scene load tries the file again";
    assets->InitializeAsync();
    Step();
    request(1);
    EXPECT_EQ(Errors().size(), 3u) << "so does a catalogue read";

    // The file exists from here on, yet the request still expects a failure, because the
    // remembered miss is used without a look at the disk. The scene load that follows clears it.
    Write("templates/gone.json", R"({"objects": [{"name": "Back"}]})");
    request(1);
    EXPECT_EQ(Errors().size(), 3u) << "until then the miss is remembered";
    assets->LoadSceneAsync("A", LoadSceneMode::Additive);
    Step();
    auto back = assets->InstantiateAsync("Gone");
    Step();
    EXPECT_EQ(back.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(Errors().size(), 3u);
}

// A template whose fields name itself, under any key or through other templates, would copy itself
// without end (a trail segment that is a car laying trails: hundreds of megabytes in a few seconds).
TEST_F(AssetsTest, ATemplateThatInstantiatesItselfThroughItsReferencesIsRefusedWithOneErrorLine) {
    struct CycleCase {
        const char* name;
        const char* templates; // the catalogue's templates section
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<const char*> instantiated; // in turn; all but the last must succeed
        const char* refusal;                   // the last one's error line, or "" when it succeeds
    };
    // Builds a template whose Probe names the given key in its "next" field. Such a field is a
    // link from one template to another.
    auto probeNaming = [](const char* key) {
        return std::string(
                   R"({"objects": [{"name": "T", "components": [{"type": "Probe", "fields": {"next": ")") +
               key + R"("}}]}]})";
    };
    // The cases hold bare pointers into these strings, so the strings have to outlive the table.
    const std::string loop = probeNaming("Loop"), alias = probeNaming("Alias"), toB = probeNaming("B"),
                      toA = probeNaming("TA"), toScene = probeNaming("A");
    // The cycle is found by file, not by key: "Alias" and "Loop" both mean templates/loop.json, so
    // naming either closes the ring. In the ring of two, TA still succeeds; asking for B brings
    // the refusal, with the path traced from b.json through a.json and back. A field that names a
    // scene is not a link, as the last case shows.
    const CycleCase cases[] = {
        {"names itself",
         R"({"Loop": "templates/loop.json"})",
         {{"templates/loop.json", loop.c_str()}},
         {"Loop"},
         "templates/loop.json: it instantiates itself through its own references (templates/loop.json -> "
         "templates/loop.json); refused"},
        {"names another key for itself",
         R"({"Loop": "templates/loop.json", "Alias": "templates/loop.json"})",
         {{"templates/loop.json", alias.c_str()}},
         {"Loop"},
         "(templates/loop.json -> templates/loop.json); refused"},
        {"a ring of two",
         R"({"TA": "templates/a.json", "B": "templates/b.json"})",
         {{"templates/a.json", toB.c_str()}, {"templates/b.json", toA.c_str()}},
         {"TA", "B"},
         "templates/b.json: it instantiates itself through its own references (templates/b.json -> "
         "templates/a.json -> templates/b.json); refused"},
        {"a chain without a ring",
         R"({"TA": "templates/a.json", "B": "templates/b.json"})",
         {{"templates/a.json", toB.c_str()}, {"templates/b.json", R"({"objects": [{"name": "T"}]})"}},
         {"TA", "B"},
         ""},
        {"names a scene",
         R"({"TA": "templates/a.json"})",
         {{"templates/a.json", toScene.c_str()}},
         {"TA"},
         ""},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same file names with other contents, so each gets a run of its own,
        // with the files written before it starts.
        StopRun();
        log.Clear();
        WriteCatalogue(std::string(R"("scenes": {"A": "scenes/a.json"}, "templates": )") + c.templates);
        for (const auto& [file, text] : c.files)
            Write(file, text);
        StartRun();
        std::vector<AsyncOperation<Weak<GameObject>>> ops;
        // One step for each key, so the first template has been dealt with before the next is
        // asked for. The ring of two depends on this order.
        for (const char* key : c.instantiated) {
            ops.push_back(assets->InstantiateAsync(key));
            Step();
        }
        // Written as i + 1 < size because size() is unsigned: subtracting one from an empty list
        // would wrap round to a huge bound.
        for (std::size_t i = 0; i + 1 < ops.size(); ++i)
            EXPECT_EQ(ops[i].Status(), AsyncOperationStatus::Succeeded) << c.instantiated[i];
        if (*c.refusal == '\0') {
            EXPECT_EQ(ops.back().Status(), AsyncOperationStatus::Succeeded);
            EXPECT_TRUE(Errors().empty());
        } else {
            EXPECT_EQ(ops.back().Status(), AsyncOperationStatus::Failed);
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_THAT(Errors()[0], HasSubstr(c.refusal));
        }
    }
}

// The same without a field: a component asking by key in code for a copy of its own template below
// itself (a car's skin key naming the car) would add one copy every frame.
TEST_F(AssetsTest, ACopyAskedForBelowACopyOfItsOwnTemplateIsRefusedOnceWithOneErrorLine) {
    GameObject& holder = world->CreateGameObject("Holder");
    auto first = assets->InstantiateAsync("Car_0", &holder.transform());
    Step();
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded);
    GameObject* car = first.Result().Get();
    // The parent here is the wheel, one level below the car, so the check has to climb through the
    // ancestors and not stop at the direct parent.
    auto nested = assets->InstantiateAsync("Car_0", &car->transform().GetChild(0)->transform());
    auto again = assets->InstantiateAsync("Car_0", &car->transform());
    // The holder is no copy of the template, so another car next to the first is allowed. What
    // counts is what lies above the new copy, not how many copies exist.
    auto beside = assets->InstantiateAsync("Car_0", &holder.transform());
    Step();
    EXPECT_EQ(nested.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(again.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(beside.Status(), AsyncOperationStatus::Succeeded);
    // Two operations failed but one line is logged: a component that asks again every frame must
    // not flood the log.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(
        Errors()[0],
        HasSubstr(
            "templates/car.json: it instantiates itself ('Car_0' asked for below a copy of it); refused"));
}

TEST_F(AssetsTest, CatalogueEntriesLeavingAssetsAreRefusedAtInitialisation) {
    // Holds one good entry, one that leaves assets/ and a section nobody knows. The two bad parts
    // get a line each, and the rest is still read.
    WriteCatalogue(R"("scenes": {"A": "scenes/a.json", "Out": "../x.json"}, "textures": {})");
    auto init = assets->InitializeAsync();
    Step();
    EXPECT_EQ(init.Status(), AsyncOperationStatus::Failed);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("catalogue.json: key 'Out': path '../x.json' refused"),
                                      HasSubstr("catalogue.json: unknown section 'textures'; skipped")));
    auto a = assets->LoadSceneAsync("A", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(a.Status(), AsyncOperationStatus::Succeeded) << "the good entries stay usable";
}

// Here the loading is not tied to the frames, so the test holds only the lower bound: started in
// frame 0, the operation may complete in frame 1 or later, depending on how fast the file is read.
TEST(AssetsThreaded, OutsideDeterministicModeAnOperationStillNeverCompletesInItsStartFrame) {
    auto base = std::filesystem::temp_directory_path() / ("ta-assets-threaded-" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "scenes");
    std::ofstream(base / "catalogue.json") << R"({"scenes": {"A": "scenes/a.json"}})";
    std::ofstream(base / "scenes" / "a.json") << R"({"objects": [{"name": "X"}]})";
    testrig::Rig rig{{.assetsRoot = base.string(), .deterministicAssets = false}};
    World& world = rig.World();
    auto op = rig.Assets().LoadSceneAsync("A", LoadSceneMode::Additive);
    std::int64_t doneFrame = -1;
    op.Completed([&](const auto&) { doneFrame = world.Clock().frameCount; });
    // The sleep gives the loading real time between the frames. The limit of 2000 rounds, at least
    // two seconds, turns an operation that hangs into a failed check instead of an endless test.
    for (int i = 0; i < 2000 && !op.IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_GE(doneFrame, 1);
    std::filesystem::remove_all(base);
}

} // namespace
} // namespace engine::test
