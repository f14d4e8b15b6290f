// Which pairs report, how often, in what order, and when a trigger pair ends.
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// Drives its body forward by MovePosition every physics step, as a car does.
class Driver : public Behaviour {
public:
    // In units a second. At the default of zero the body is asked to stay where it is.
    Vec3 velocity{0.0f};
    void FixedUpdate() override {
        // The body is looked up on this same object and used at once, so a Driver needs a
        // Rigidbody beside it. The target is measured from where the transform is now, so a
        // blocked body does not build up a backlog of distance to catch up.
        auto* body = GetComponent<Rigidbody>();
        body->MovePosition(transform().Position() + velocity * Time::FixedDeltaTime());
    }
};

using Contacts = PhysicsFixture;

// At 4 units a second and 0.02 s a step the car asks for 0.08 a step and meets the wall after
// about 35 steps. It then pushes against it for the rest of the 100, so a contact reported again
// while it lasts would raise the counts above one.
TEST_F(Contacts, CarDrivenIntoStaticHullGetsExactlyOneEnterOnEachSide) {
    GameObject& floor = Make("floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    GameObject& wall = Make("wall");
    auto& hull = wall.AddComponent<MeshCollider>();
    hull.SetSharedMesh(PrismMesh({-2, 0, 3.2f}, {2, 0, 3.2f}, {-2, 0, 3}, {2, 0, 3}, 1));
    Record(wall);
    GameObject& car = Make("car", {0, 0.25f, 0});
    Box(car, {0.5f, 0.5f, 0.5f});
    Rigidbody& body = Body(car, false, true);
    // Without turning, the box keeps its half depth of 0.25 toward the wall, which puts its
    // resting centre at 3 - 0.25 = 2.75.
    body.SetConstraints(kFreezeRotation);
    car.AddComponent<Driver>().velocity = {0, 0, 4};
    ContactRecorder& carLog = Record(car);

    Step(100);

    EXPECT_EQ(Count("car collision wall"), 1);
    EXPECT_EQ(Count("wall collision car"), 1);
    EXPECT_EQ(Count("car collision floor"), 1);
    // The three are the car's two and the wall's one; the floor has no recorder, so its side of
    // the contact is not in the log.
    EXPECT_EQ(log.size(), 3u);
    // The wall holds the car: it stands at the wall's face, not through it.
    EXPECT_NEAR(car.transform().Position().z, 2.75f, 0.1f);
    // The car's list also holds its contact with the floor, which has another normal and collider
    // and is passed over.
    for (const Collision& c : carLog.collisions) {
        if (c.gameObject != &wall) continue;
        EXPECT_EQ(c.collider, &hull);
        EXPECT_EQ(c.rigidbody, nullptr);
        EXPECT_LT(c.normal.z, -0.9f); // from the wall toward the car
    }
}

// The trigger sits on a child of the moving body and the pick-up has no body at all, so the pair
// depends on the child counting as part of the car. The spheres meet while their centres are less
// than 0.3 + 0.5 = 0.8 apart.
TEST_F(Contacts, ATriggerOnADrivenCarFollowsItPastAPickup) {
    GameObject& car = Make("car");
    Body(car).SetConstraints(kFreezeRotation);
    car.AddComponent<Driver>().velocity = {0, 0, 5};
    GameObject& mouth = world.CreateGameObject("mouth", &car.transform());
    mouth.transform().SetLocalPosition({0, 0, 0.5f});
    auto& sphere = mouth.AddComponent<SphereCollider>();
    sphere.SetRadius(0.3f);
    sphere.SetIsTrigger(true);
    Record(mouth);
    GameObject& pickup = Make("pickup", {0, 0, 3});
    pickup.AddComponent<SphereCollider>().SetIsTrigger(true);
    Record(pickup);

    Step(10); // a metre on: the mouth's front is at 1.8, the pick-up's back at 2.5
    EXPECT_TRUE(log.empty());
    Step(10); // the mouth's centre at 2.5, half a metre from the pick-up's

    EXPECT_EQ(log, (EventLog{"mouth enter pickup", "pickup enter mouth"}));
    // The mouth's centre is now at 5.5, well past 3.8 where the spheres part, so each side has one
    // enter and one exit.
    Step(30);
    EXPECT_EQ(Count("mouth exit pickup"), 1);
    EXPECT_EQ(Count("pickup exit mouth"), 1);
    EXPECT_EQ(log.size(), 4u);
}

// No move of its own and no query between the steps: the trigger still goes where the body went.
TEST_F(Contacts, ATriggerOnAFallingBodyMeetsTheFloorInTheStepThatStartsThere) {
    GameObject& floor = Make("floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    GameObject& car = Make("car", {0, 10, 0});
    Rigidbody& body = Body(car);
    GameObject& roof = world.CreateGameObject("roof", &car.transform());
    // The solid box rides two units above the origin, so it stays clear of the floor throughout
    // the loop and cannot hold the body up before the trigger gets there.
    roof.transform().SetLocalPosition({0, 2, 0});
    Box(roof, Vec3(0.1f));
    GameObject& zone = world.CreateGameObject("zone", &car.transform());
    zone.AddComponent<SphereCollider>().SetIsTrigger(true); // radius 0.5 about the body's origin
    Record(zone);
    Step();
    body.SetVelocity({0, -50, 0}); // a metre a step

    bool entered = false;
    // The steps start at heights 10, 9 and so on down to 0, which makes eleven. The one from 1 to
    // 0 ends inside the floor but must stay silent; the one that starts at 0 reports the enter,
    // and the loop stops there.
    for (int frame = 0; frame < 11 && !entered; ++frame) {
        // Read before the step, because the step moves the body and the expectation is about where
        // it began.
        const float y = car.transform().Position().y;
        Step();
        entered = Count("zone enter floor") == 1;
        EXPECT_EQ(entered, y < 0.5f) << "the step began at " << y;
    }
    EXPECT_TRUE(entered);
}

// The collider is on a child and the rigidbody on its parent. The parent's object hears the
// collision and the child does not, while the block is told the child as the object hit but the
// parent's body and transform.
TEST_F(Contacts, CollisionNamesTheOtherBodyAndGoesToTheBodysObject) {
    GameObject& root = Make("root");
    Rigidbody& body = Body(root);
    body.SetVelocity({0, 0, 5});
    GameObject& part = world.CreateGameObject("part", &root.transform());
    part.transform().SetLocalPosition({0, 0, 0.5f});
    Box(part, Vec3(0.5f));
    Record(root);
    Record(part);
    GameObject& block = Make("block", {0, 0, 2});
    Box(block);
    ContactRecorder& blockLog = Record(block);

    Step(30);

    EXPECT_EQ(Count("root collision block"), 1);
    EXPECT_EQ(Count("part collision block"), 0);
    // Asserted rather than expected, because the lines below index the first entry.
    ASSERT_EQ(blockLog.collisions.size(), 1u);
    EXPECT_EQ(blockLog.collisions[0].rigidbody, &body);
    EXPECT_EQ(blockLog.collisions[0].gameObject, &part);
    EXPECT_EQ(blockLog.collisions[0].transform, &root.transform());
}

// One row of the pair table: two overlapping objects and the word that must stand between their
// names in the log.
struct PairCase {
    const char* name;
    int a; // 0 static, 1 kinematic, 2 dynamic
    bool triggerA;
    int b;
    bool triggerB;
    const char* expected; // what "a" hears of "b": "collision", "enter" or "" for nothing
};

// GoogleTest finds this through the argument's namespace and prints the row's name in messages
// instead of its raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairRules : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, ContactNeedsSomethingThatMoves) {
    const PairCase& c = GetParam();
    // Kind 0 gets a collider and no Rigidbody, which is what makes it static; 1 and 2 get one,
    // kinematic for 1.
    auto build = [&](const char* name, int kind, bool trigger, Vec3 at) -> GameObject& {
        GameObject& object = Make(name, at);
        Box(object).SetIsTrigger(trigger);
        if (kind > 0) Body(object, kind == 1);
        Record(object);
        return object;
    };
    build("a", c.a, c.triggerA, {0, 0, 0});
    // Half a unit apart, the two boxes overlap from the first step. The second step shows that a
    // lasting contact is not reported again.
    build("b", c.b, c.triggerB, {0.5f, 0, 0});
    Step(2);
    std::string heard = std::string(c.expected);
    // With nothing expected the key is "a  b", which matches no event, so the stronger check for
    // such rows is the empty log below, which covers b's side as well.
    EXPECT_EQ(Count(std::string("a ") + c.expected + " b"), heard.empty() ? 0 : 1);
    if (heard.empty()) {
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// Two solid colliders need a dynamic body on one side, while with a trigger a kinematic body on
// either side is enough; two static ones stay silent even then. The row names become test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Contacts, PairRules,
                         ::testing::Values(PairCase{"DynamicStatic", 2, false, 0, false, "collision"},
                                           PairCase{"DynamicKinematic", 2, false, 1, false, "collision"},
                                           PairCase{"DynamicDynamic", 2, false, 2, false, "collision"},
                                           PairCase{"KinematicStatic", 1, false, 0, false, ""},
                                           PairCase{"KinematicKinematic", 1, false, 1, false, ""},
                                           PairCase{"StaticStatic", 0, false, 0, false, ""},
                                           PairCase{"StaticTriggerKinematic", 0, true, 1, false, "enter"},
                                           PairCase{"StaticTriggerDynamic", 0, true, 2, false, "enter"},
                                           PairCase{"KinematicTriggerStatic", 1, true, 0, false, "enter"},
                                           PairCase{"StaticTriggerStatic", 0, true, 0, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Events are counted per pair of colliders, not per object: the visitor's two boxes each make a
// pair with the zone, and each pair calls both sides, on entering and on leaving.
TEST_F(Contacts, TriggerHearsAnObjectWithTwoCollidersTwiceAndBothSidesHear) {
    GameObject& zone = Make("zone");
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    Record(zone);
    GameObject& visitor = Make("visitor", {0, 0, 10});
    Body(visitor, true);
    Box(visitor, Vec3(0.2f));
    Box(visitor, Vec3(0.3f));
    Record(visitor);
    Step();
    EXPECT_TRUE(log.empty());

    visitor.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Count("zone enter visitor"), 2);
    EXPECT_EQ(Count("visitor enter zone"), 2);

    visitor.transform().SetPosition({0, 0, 10});
    Step();
    EXPECT_EQ(Count("zone exit visitor"), 2);
    EXPECT_EQ(Count("visitor exit zone"), 2);
}

// Each way a collider can stop being inside a trigger, and who hears the exit.
struct LeaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get what they act
    // on as arguments.
    void (*leave)(World&, GameObject& visitor, Collider& collider);
    // False where the visitor's whole object is switched off or destroyed, since its recorder goes
    // with it; the zone hears the exit either way.
    bool visitorHears;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLeave : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeave, GivesExactlyOneExit) {
    GameObject& zone = Make("zone");
    // The visitor has no body, so the zone must be the one that moves; two static colliders would
    // never pair and there would be no enter to end.
    Body(zone, true);
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    Record(zone);
    GameObject& visitor = Make("visitor");
    BoxCollider& box = Box(visitor, Vec3(0.2f));
    Record(visitor);
    Step();
    ASSERT_EQ(Count("zone enter visitor"), 1);

    GetParam().leave(world, visitor, box);
    // More than one step, so that an exit repeated in a later step would be counted too.
    Step(3);

    EXPECT_EQ(Count("zone exit visitor"), 1);
    EXPECT_EQ(Count("visitor exit zone"), GetParam().visitorHears ? 1 : 0);
    EXPECT_EQ(physics.BodyCount(), 2); // the zone's body and its trigger
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, TriggerLeave,
    ::testing::Values(
        LeaveCase{"ColliderDisabled", [](World&, GameObject&, Collider& c) { c.SetEnabled(false); }, true},
        LeaveCase{"ColliderDestroyed", [](World& w, GameObject&, Collider& c) { w.Destroy(c); }, true},
        LeaveCase{"ObjectDeactivated", [](World&, GameObject& o, Collider&) { o.SetActive(false); }, false},
        LeaveCase{"ObjectDestroyed", [](World& w, GameObject& o, Collider&) { w.Destroy(o); }, false},
        LeaveCase{"ShrunkToNothing",
                  [](World&, GameObject&, Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vec3(0.0f)); },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, LayersThatDoNotCollidePassThroughSilently) {
    LayerCollisionMatrix layers;
    layers.SetCollides(8, 9, false);
    physics.SetLayers(layers);
    GameObject& a = Make("a");
    a.SetLayer(8);
    Body(a).SetVelocity({0, 0, 5});
    Box(a);
    Record(a);
    GameObject& b = Make("b", {0, 0, 2});
    b.SetLayer(9);
    Box(b);
    Step(50);
    EXPECT_TRUE(log.empty());
    // Five units a second for 50 steps of 0.02 s is 5 units, so being past 4 means the block at 2
    // did not hold it back.
    EXPECT_GT(a.transform().Position().z, 4.0f);
}

// One step in which three visitors enter a zone at once; returns what was heard, in order.
EventLog RunCrowd(bool reverseBuild) {
    // Each run has a world of its own, so creation order starts afresh and nothing carries over
    // from the other run.
    testrig::Rig rig{{.physics = true}};
    World& world = rig.World();
    world.CreateScene("s");
    EventLog log;
    const char* names[] = {"v1", "v2", "v3"};
    std::vector<GameObject*> visitors;
    for (int i = 0; i < 3; ++i) {
        // Reversed, the names are handed out as v3, v2, v1, while the positions still follow i, so
        // the first visitor created is always at x = 0.
        GameObject& v = world.CreateGameObject(names[reverseBuild ? 2 - i : i]);
        v.transform().SetPosition({static_cast<float>(i) * 0.1f, 0, 10});
        v.AddComponent<Rigidbody>().SetIsKinematic(true);
        v.AddComponent<SphereCollider>().SetRadius(0.1f);
        visitors.push_back(&v);
    }
    GameObject& zone = world.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zone.AddComponent<ContactRecorder>().log = &log;
    // The visitors are still ten units away in this step, so the enters come together in the next
    // one, after they have been moved in, and the exits in the one after that.
    world.Step(0.02f);
    for (GameObject* v : visitors)
        v->transform().SetPosition(v->transform().Position() - Vec3(0, 0, 10));
    world.Step(0.02f);
    for (GameObject* v : visitors)
        v->transform().SetPosition(v->transform().Position() + Vec3(0, 0, 10));
    world.Step(0.02f);
    return log;
}

// The same crowd is built with its names in both orders. The log turns round with them, so the
// order comes from creation and not from the names, for exits as well as enters.
TEST(ContactOrder, CallBacksOfOneStepFollowTheCollidersCreationOrder) {
    EXPECT_EQ(RunCrowd(false), (EventLog{"zone enter v1", "zone enter v2", "zone enter v3", "zone exit v1",
                                         "zone exit v2", "zone exit v3"}));
    EXPECT_EQ(RunCrowd(true), (EventLog{"zone enter v3", "zone enter v2", "zone enter v1", "zone exit v3",
                                        "zone exit v2", "zone exit v1"}));
}

} // namespace
} // namespace physicstest
