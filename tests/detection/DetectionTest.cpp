// The trigger detector and its listener, driven through real trigger contacts.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/detection/DetectionListenerBase.h"
#include "framework/detection/DetectorBase.h"
#include "tests/support/TestRig.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using namespace TolvaneFramework::Detection::Runtime;

// The kind of component the detector looks for.
class Pickup : public Behaviour {};

// Gives the template a plain class name, which a scene file can use as a component type.
class PickupDetector : public DetectorBase<Pickup> {};

// Writes each report with what the detector showed as DetectedObject at that moment.
struct Reports {
    std::vector<std::string> lines;
    PickupDetector* detector = nullptr;

    static std::string NameOf(Pickup* p) { return p ? p->gameObject().Name() : "none"; }
    // Reads the detector while the report is still running, so the line also records whether the
    // list had been updated by then. The detector pointer must be set before the first report
    // arrives.
    void Detected(Pickup* p) {
        lines.push_back("detected " + NameOf(p) + " seen " + NameOf(detector->DetectedObject()));
    }
    void UnDetected(Pickup* p) { lines.push_back("undetected " + NameOf(p)); }
};

// Sets up a trigger zone at the origin whose detector reports into reports. A test makes pick-ups
// out of reach, moves them in or out, and compares the lines written. Member order matters: rig
// must come before world, which refers into it, and world before scene. The constructor body runs
// after all of them and can create objects.
class Detection : public ::testing::Test {
protected:
    // Physics, and the asset system on a root when a test reads scene files.
    explicit Detection(const std::string& assetsRoot = {})
        : rig({.physics = true, .assetsRoot = assetsRoot}) {
        zone = &world.CreateGameObject("zone");
        zone->AddComponent<Rigidbody>().SetIsKinematic(true);
        zone->AddComponent<SphereCollider>().SetIsTrigger(true); // radius 0.5 about the origin
        detector = &zone->AddComponent<PickupDetector>();
        reports.detector = detector;
        detector->OnObjectDetected.Subscribe(this, &Detection::OnDetected);
        detector->OnObjectUnDetected.Subscribe(this, &Detection::OnUnDetected);
    }

    // A pick-up with one small collider, waiting outside the zone.
    GameObject& MakePickup(const std::string& name) {
        GameObject& object = world.CreateGameObject(name);
        // 20 units along z is far beyond the zone's radius of 0.5, so a new pick-up touches
        // nothing until it is moved.
        object.transform().SetPosition(kOutside);
        object.AddComponent<Pickup>();
        // A cube of side 0.1 reaches less than 0.09 from its centre, so at the origin it lies
        // wholly inside the zone.
        object.AddComponent<BoxCollider>().SetSize(Vec3(0.1f));
        return object;
    }
    void MoveIn(GameObject& object) {
        object.transform().SetPosition({0, 0, 0});
        // Setting the position is not enough by itself: the step lets physics compare the
        // colliders and send the trigger messages. Checks therefore come after it.
        world.Step(0.02f);
    }
    void MoveOut(GameObject& object) {
        object.transform().SetPosition(kOutside);
        world.Step(0.02f);
    }
    Pickup* PickupOf(GameObject& object) { return object.GetComponent<Pickup>(); }

    void OnDetected(Pickup* p) { reports.Detected(p); }
    void OnUnDetected(Pickup* p) { reports.UnDetected(p); }

    static inline const Vec3 kOutside{0, 0, 20};
    std::vector<std::string> hooks; // listeners write here; it outlives the world and them
    testrig::Rig rig;
    World& world = rig.World();
    Scene& scene = world.CreateScene("s");
    GameObject* zone = nullptr;
    PickupDetector* detector = nullptr;
    Reports reports;
};

TEST_F(Detection, ReportsOnlyTheFirstArrivalAndTheLastDeparture) {
    GameObject& a = MakePickup("A");
    GameObject& b = MakePickup("B");
    MoveIn(a);
    MoveIn(b);
    // The first report comes before A is listed: DetectedObject still shows none.
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"detected A seen none"}));
    // DetectedObject gives the newest entry. The list is now A, B, and B's arrival made no report
    // because A was already there.
    EXPECT_EQ(detector->DetectedObject(), PickupOf(b));

    // Leaves the list with B alone. Since it is not empty, no departure is reported until B goes
    // too.
    MoveOut(a);
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(detector->DetectedObject(), PickupOf(b));
    MoveOut(b);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"detected A seen none", "undetected B"}));
    EXPECT_EQ(detector->DetectedObject(), nullptr);
}

TEST_F(Detection, AnObjectWithTwoCollidersIsListedTwiceAndStaysAfterOneLeaves) {
    GameObject& a = MakePickup("A");
    auto& second = a.AddComponent<BoxCollider>();
    second.SetSize(Vec3(0.1f));
    MoveIn(a);
    EXPECT_EQ(reports.lines.size(), 1u);
    // Switching a collider off counts as leaving the zone. One of A's two entries goes, and the
    // other keeps A detected without a new report.
    second.SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(detector->DetectedObject(), PickupOf(a));
    // Both entries are the same component: clearing it removes both, silently.
    second.SetEnabled(true);
    world.Step(0.02f);
    detector->ClearDetectedList(PickupOf(a));
    EXPECT_EQ(detector->DetectedObject(), nullptr);
    EXPECT_EQ(reports.lines.size(), 1u);
}

TEST_F(Detection, AColliderWhoseOwnObjectHasNoPickupChangesNothing) {
    GameObject& parent = MakePickup("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    child.AddComponent<SphereCollider>().SetRadius(0.1f);
    // With the parent's own box off, the child's sphere is the one collider that enters. The
    // pick-up sits on the parent, and the detector does not search upwards for it.
    parent.GetComponent<BoxCollider>()->SetEnabled(false);
    MoveIn(parent);
    MoveOut(parent);
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_EQ(detector->DetectedObject(), nullptr);
}

TEST_F(Detection, ALeaveWhileTheListIsEmptyIsIgnored) {
    GameObject& a = MakePickup("A");
    MoveIn(a);
    // Empties the list and reports none while A is still physically inside. The later exit then
    // finds nothing to remove and adds no second report.
    detector->RemoveAllDetected();
    MoveOut(a);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"detected A seen none", "undetected none"}));
}

TEST_F(Detection, ADestroyedEntryStopsCounting) {
    GameObject& a = MakePickup("A");
    GameObject& b = MakePickup("B");
    GameObject& c = MakePickup("C");
    MoveIn(a);
    world.Destroy(a);
    world.Step(0.02f);
    // The list holds one dead entry, so its live count is 0 and B's arrival is reported. The
    // report sees none because the newest entry is still the dead A.
    MoveIn(b); // A is still listed but gone: B is a first arrival again
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"detected A seen none", "detected B seen none"}));

    MoveIn(c);
    // Destroys the component alone; the object and its collider stay in the zone. C's arrival made
    // no report, since B was listed and alive.
    world.Destroy(*PickupOf(c)); // C stays listed without its pick-up
    world.Step(0.02f);
    // The list is dead A, B, dead C. Without B no live entry is left, so the departure is reported
    // although the list is not empty.
    MoveOut(b); // the last live entry leaves while dead ones remain
    EXPECT_EQ(reports.lines.back(), "undetected B");
    EXPECT_EQ(reports.lines.size(), 3u);
}

TEST_F(Detection, RemoveAllOnAnEmptyListStillReportsNone) {
    // The report is sent without asking whether anything was listed, so listeners must accept a
    // departure that names no object.
    detector->RemoveAllDetected();
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"undetected none"}));
}

TEST_F(Detection, ClearingNoneDropsOnlyDestroyedEntries) {
    GameObject& a = MakePickup("A");
    GameObject& b = MakePickup("B");
    MoveIn(a);
    MoveIn(b);
    world.Destroy(b);
    world.Step(0.02f);
    EXPECT_EQ(detector->DetectedObject(), nullptr); // the last entry is the destroyed B
    // A destroyed entry compares equal to null, so passing null removes B's entry and keeps A's.
    // DetectedObject did not skip back to A by itself, because it looks at the last entry alone.
    detector->ClearDetectedList(nullptr);
    EXPECT_EQ(detector->DetectedObject(), PickupOf(a));
    EXPECT_EQ(reports.lines.size(), 1u);
}

// A listener that writes each hook it gets.
class PickupListener : public DetectionListenerBase<Pickup> {
public:
    std::vector<std::string>* log = nullptr;
    bool stopOnFirst = false;

    using DetectionListenerBase::RequestClearDetectedList;
    using DetectionListenerBase::StopListenDetection;

protected:
    // Runs inside AddComponent or the scene load, before a test can reach the listener, so this
    // line lands in early.
    void AfterAwake() override { Write("after awake"); }
    void OnObjectDetected(Pickup* p) override {
        Write("detected " + Reports::NameOf(p));
        // Stops from inside the detector's own report, to show that a listener may leave while the
        // event is being raised.
        if (stopOnFirst) StopListenDetection();
    }
    void OnObjectUnDetected(Pickup* p) override { Write("undetected " + Reports::NameOf(p)); }
    void BeforeOnDestroy() override { Write("before destroy"); }

private:
    void Write(const std::string& line) {
        if (log)
            log->push_back(line);
        else
            early.push_back(line);
    }

public:
    std::vector<std::string> early; // hooks that ran before the test could set log
};

TEST_F(Detection, ListenerFindsTheDetectorBelowItAndTurnsItsEventsIntoHooks) {
    GameObject& car = world.CreateGameObject("car");
    // Must come before the listener is added: it looks for its detector when it awakes, and the
    // zone has to be below the car by then.
    zone->transform().SetParent(&car.transform());
    auto& listener = car.AddComponent<PickupListener>();
    EXPECT_EQ(listener.early, (std::vector<std::string>{"after awake"}));
    std::vector<std::string>& log = hooks;
    listener.log = &log;

    GameObject& a = MakePickup("A");
    MoveIn(a);
    EXPECT_TRUE(listener.HasDetectedObj());
    EXPECT_EQ(listener.DetectedObject(), PickupOf(a));
    // Empties the detector's list, whose report comes back to the listener as an undetected hook
    // with no object.
    listener.RequestClearDetectedList();
    EXPECT_FALSE(listener.HasDetectedObj());
    EXPECT_EQ(log, (std::vector<std::string>{"detected A", "undetected none"}));

    listener.StopListenDetection();
    // A full exit and entry after the stop: the log must stay at its 2 lines.
    MoveOut(a);
    MoveIn(a);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(listener.DetectedObject(), nullptr); // no detector any more
    // The stop ended the detection hooks but not the component's life, so its destruction still
    // writes a line.
    world.Destroy(car);
    world.Step(0.02f);
    EXPECT_EQ(log.back(), "before destroy");
}

TEST_F(Detection, ListenerWithoutADetectorStillAwakesAndClearsNothing) {
    GameObject& lone = world.CreateGameObject("lone");
    auto& listener = lone.AddComponent<PickupListener>();
    EXPECT_EQ(listener.early, (std::vector<std::string>{"after awake"}));
    EXPECT_FALSE(listener.HasDetectedObj());
    LogCapture capture;
    // Silences the console alone; the capture still receives the warning, which must name the
    // listener's object.
    Log::SetConsoleEnabled(false);
    listener.RequestClearDetectedList();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains("'lone'", LogLevel::Warning));
    EXPECT_EQ(reports.lines.size(), 0u);
}

TEST_F(Detection, ListenerThatStopsDuringAReportIsNotCalledAgain) {
    // Here the listener shares the zone's object, so the detector is found on the listener's own
    // object as well as below it.
    auto& listener = zone->AddComponent<PickupListener>();
    std::vector<std::string>& log = hooks;
    listener.log = &log;
    listener.stopOnFirst = true;
    GameObject& a = MakePickup("A");
    MoveIn(a);
    MoveOut(a);
    EXPECT_EQ(log, (std::vector<std::string>{"detected A"}));
    EXPECT_EQ(reports.lines.size(), 2u); // the detector itself went on reporting
}

class DetectionFromFiles : public Detection {
protected:
    // Root is static, so it can be called here before the base class is built.
    DetectionFromFiles() : Detection(Root().string()) {}
    static std::filesystem::path Root() {
        // The process id keeps test programs running at the same time out of each other's files.
        // Repeated calls within one process give the same path.
        return std::filesystem::temp_directory_path() / ("ta-detection-" + std::to_string(getpid()));
    }
};

// A car built in one go from a scene file: the listener on the root, its detector on a child. The
// listener's creation hook runs while the whole tree already reads as active, so it finds the detector
// and hears the pick-up that drives into the child's volume.
TEST_F(DetectionFromFiles, AListenerBuiltFromASceneFileHearsTheDetectorOnItsChild) {
    auto& registry = ComponentRegistry::Instance();
    // The scene file names its components by type, so these types are registered before the load
    // that has to create them.
    RegisterPhysicsComponents();
    registry.Register<Pickup>();
    registry.Register<PickupDetector>();
    registry.Register<PickupListener>();
    const std::filesystem::path root = Root();
    std::filesystem::create_directories(root / "scenes");
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // load begins.
    std::ofstream(root / "catalogue.json") << R"({"scenes": {"Car": "scenes/car.json"}})";
    std::ofstream(root / "scenes/car.json") << R"({"objects": [
      {"id": 1, "name": "car", "position": [5, 0, 0], "components": [{"type": "PickupListener"}]},
      {"id": 2, "name": "mouth", "parent": 1, "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "SphereCollider", "fields": {"isTrigger": true}},
        {"type": "PickupDetector"}]}
    ]})";
    auto load = rig.Assets().LoadSceneAsync("Car", LoadSceneMode::Additive);
    world.Step(0.02f);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // directory behind.
    std::filesystem::remove_all(root);
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    PickupListener* listener = world.FindFirstObjectOfType<PickupListener>();
    ASSERT_NE(listener, nullptr);
    listener->log = &hooks;

    GameObject& a = MakePickup("A");
    // The car stands at (5, 0, 0) and its mouth has no offset. MoveIn would go to the origin
    // instead, into the fixture's own zone, which lies 5 units from this one.
    a.transform().SetPosition({5, 0, 0});
    world.Step(0.02f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"detected A"}));
    EXPECT_EQ(listener->early, (std::vector<std::string>{"after awake"}));
}

} // namespace
