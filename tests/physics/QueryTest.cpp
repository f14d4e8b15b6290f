// Raycasts: layer masks, length, triggers, and shapes that follow scale and new meshes.
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <random>

namespace physicstest {
namespace {

// Casts rays at small scenes and checks which collider answers, how far along, and what the hit
// reports. The walls set up here stand behind most of the ray tests, while the shape tests start
// from the bare fixture and measure through FrontDistance. Many tests change a collider and cast
// again with no Step between, so a query must see moves, switches, scales and new meshes at once.
// The last test uses the nearest-hit query as the reference for the one that only answers yes or
// no.
class Raycasts : public PhysicsFixture {
protected:
    // Two walls across the +z axis: "near" (layer 8) at z 4.5 to 5.5, "far" (layer 9) at z 9.5 to 10.5.
    Raycasts() {
        near_ = &Box(Make("near", {0, 0, 5}));
        // A mask picks layers by bit, so this wall answers to 1 << 8 and the far one to 1 << 9.
        near_->gameObject().SetLayer(8);
        far_ = &Box(Make("far", {0, 0, 10}));
        far_->gameObject().SetLayer(9);
    }
    BoxCollider* near_ = nullptr;
    BoxCollider* far_ = nullptr;
};

// One row of the table. The distance is read only when a hit is expected, so rows that miss leave
// it at 0.
struct RayCase {
    const char* name;
    int mask;
    float maxDistance;
    const char* hit; // nullptr: no hit
    float distance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase;
// a failure then shows the row's name instead of its raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each row, so no row sees walls another one has changed.
class RayTable : public Raycasts, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, HonoursTheLayerMaskAndTheMaximumLength) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // The direction is 2 long on purpose: length and distance must still count in world units.
    // Were it not normalised, a limit of 4.4 would reach z 8.8 and strike the near wall, and the
    // near hit would read 2.25 instead of 4.5.
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) {
        // The hit starts out fresh, so this shows that a miss puts no collider in it.
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    EXPECT_EQ(hit.collider->gameObject().Name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z 0 and runs along +z, so the point's z equals the distance; the normal
    // faces back towards the origin.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The walls have no rigid body, so the hit's transform is the collider's own. With a body it
    // is the body's, as the compound test below shows.
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

// The limits 4.4 and 4.6 stand on either side of the near face at 4.5, and 9.0 stops short of the
// far one at 9.5. Each row's name becomes part of its test's name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Queries, RayTable,
                         ::testing::Values(RayCase{"AllLayers", Physics::kAllLayers, 100, "near", 4.5f},
                                           RayCase{"FarLayerOnly", 1 << 9, 100, "far", 9.5f},
                                           RayCase{"BothLayers", (1 << 8) | (1 << 9), 100, "near", 4.5f},
                                           RayCase{"OtherLayer", 1 << 3, 100, nullptr, 0},
                                           RayCase{"ShortOfTheNear", Physics::kAllLayers, 4.4f, nullptr, 0},
                                           RayCase{"JustReachesNear", Physics::kAllLayers, 4.6f, "near",
                                                   4.5f},
                                           RayCase{"FarLayerTooShort", 1 << 9, 9.0f, nullptr, 0},
                                           RayCase{"Unbounded", 1 << 9, Physics::kInfinity, "far", 9.5f},
                                           RayCase{"NoLength", Physics::kAllLayers, 0.0f, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, ARayDoesNotSeeTheColliderItStartsInNorAZeroDirection) {
    RaycastHit hit;
    // The origin is the centre of the near wall, so the ray leaves that box from within and the
    // far wall is the first it meets.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, far_);
    // The hit still holds the far wall from the cast above, so only the returned value is checked.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers, hit));
}

TEST_F(Raycasts, TriggersAreSeenByDefaultAndWhenAskedNotOtherwise) {
    GameObject& zone = Make("zone", {0, 0, 2});
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    RaycastHit hit;
    // The zone stands before the near wall. With no mode given the cast follows the world's
    // setting, which lets triggers answer until it is switched off below.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &zone);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near_);
    physics.SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, near_);
    // A mode given with the call outweighs the world's setting, which is off by now.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->gameObject(), &zone);
}

TEST_F(Raycasts, SeesColliderMovedOrSwitchedByCodeAtOnce) {
    near_->transform().SetPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    // The wall is 1 deep, so its front face is now at 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    near_->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, far_);
    near_->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, near_);
}

TEST_F(Raycasts, SeesAShapeWhereItsNewCentrePutsIt) {
    // At x 3 the car is clear of both walls, so a ray along x 3 can meet nothing but the car.
    GameObject& car = Make("car", {3, 0, 0});
    Body(car, true);
    BoxCollider& body = Box(car, Vec3(0.5f));
    RaycastHit hit;
    // Gives -1 for a miss, which no real distance can equal, so a lost shape fails the comparison.
    auto distance = [&]() {
        return Physics::Raycast({3, 0, -5}, {0, 0, 1}, 100, Physics::kAllLayers, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.75f, 1e-3f);
    body.SetCenter({0, 0, 2}); // off the body's origin
    // The box is 0.5 deep: its front goes from z -0.25 to 2 - 0.25 = 1.75, which is 6.75 from the
    // ray's start at -5.
    EXPECT_NEAR(distance(), 6.75f, 1e-3f);
    body.SetCenter({0, 0, 0}); // and back
    EXPECT_NEAR(distance(), 4.75f, 1e-3f);
    // The same change on a collider with no rigid body: the centre comes to 5 - 2 = 3 and the
    // front face to 2.5.
    near_->SetCenter({0, 0, -2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 8, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(Raycasts, FindsThePartOfACompoundOnTheMaskedLayer) {
    GameObject& car = Make("car", {3, 0, 0});
    Body(car, true);
    GameObject& front = world.CreateGameObject("front", &car.transform());
    front.transform().SetLocalPosition({0, 0, 1});
    front.SetLayer(4);
    Box(front, Vec3(0.5f));
    GameObject& back = world.CreateGameObject("back", &car.transform());
    back.transform().SetLocalPosition({0, 0, -1});
    back.SetLayer(5);
    Box(back, Vec3(0.5f));
    RaycastHit hit;
    // The back box is first in the ray's path but on layer 5, so the query must pass over it and
    // go on within the same body. The front box's face is at 1 - 0.25 = 0.75, hence 5.75 from -5.
    ASSERT_TRUE(Physics::Raycast({3, 0, -5}, {0, 0, 1}, 100, 1 << 4, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &front);
    EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
    // The collider is the child that was struck, while the rigid body and the transform are those
    // of the car that carries it.
    EXPECT_EQ(hit.rigidbody(), car.GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), &car.transform());
    ASSERT_TRUE(Physics::Raycast({3, 0, -5}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &back);
}

TEST_F(Raycasts, AColliderFollowsTheParentsItIsGivenAndLeft) {
    GameObject& carrier = Make("carrier", {20, 0, 0});
    near_->transform().SetParent(&carrier.transform(), false); // now at the carrier's place
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}, 100, 1 << 8, hit));
    carrier.transform().SetPosition({30, 0, 0});
    ASSERT_TRUE(Physics::Raycast({30, 0, -5}, {0, 0, 1}, 100, 1 << 8, hit));
    // Passing true keeps the world place, so the wall stays at x 30 and the carrier's next move
    // must not take it along.
    near_->transform().SetParent(nullptr, true);
    carrier.transform().SetPosition({40, 0, 0});
    EXPECT_TRUE(Physics::Raycast({30, 0, -5}, {0, 0, 1}, 100, 1 << 8, hit));
    EXPECT_FALSE(Physics::Raycast({40, 0, -5}, {0, 0, 1}, 100, 1 << 8, hit));
}

// A trigger on a body the step carries on past its move (or moves without one) is where the body
// went for the next ray that can see it, and a ray that cannot still finds what is behind.
class TriggersOnFallingBodies : public Raycasts, public ::testing::WithParamInterface<bool> {};

// The car falls with its box at z 2 and its trigger a metre nearer the ray. The parameter tells
// whether MovePosition is called before each step; both ways the trigger must be found at the
// body's final place.
TEST_P(TriggersOnFallingBodies, AreWhereTheStepLeftTheBody) {
    const bool movedEachStep = GetParam();
    GameObject& car = Make("car", {0, 20, 2});
    Rigidbody& body = Body(car);
    Box(car, Vec3(0.5f)).gameObject().SetLayer(3);
    GameObject& zone = world.CreateGameObject("zone", &car.transform());
    zone.transform().SetLocalPosition({0, 0, -1});
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    Step();
    body.SetVelocity({0, -50, 0}); // a metre a step
    for (int frame = 0; frame < 3; ++frame) {
        // This asks for the place the body already has, yet its velocity still carries it down in
        // the step, so the end of the move is not where the body ends up.
        if (movedEachStep) body.MovePosition(car.transform().Position());
        const float before = car.transform().Position().y;
        Step();
        const float y = car.transform().Position().y;
        // A drop of over 0.9 is more than the sphere's radius of 0.5, so a trigger left at its
        // former height would be missed by the ray below.
        ASSERT_LT(y, before - 0.9f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, y, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
        EXPECT_EQ(&hit.collider->gameObject(), &zone) << "frame " << frame;
        EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
        // With triggers ignored, the ray must go through the zone and find the car's box behind
        // it.
        ASSERT_TRUE(Physics::Raycast({0, y, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_EQ(&hit.collider->gameObject(), &car);
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, TriggersOnFallingBodies, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MovedEachStep" : "NeverMoved"; });

using Shapes = PhysicsFixture;

// Distance from z = -5 along +z to the first surface at x = 0, y = 0.5.
float FrontDistance() {
    RaycastHit hit;
    // A miss gives -1, so tests can check for "nothing there" with the same call.
    if (!Physics::Raycast({0, 0.5f, -5}, {0, 0, 1}, 100, Physics::kAllLayers, hit)) return -1.0f;
    return hit.distance;
}

TEST_F(Shapes, MeshColliderOnAScaledChildGrowsAndShrinksWithIt) {
    GameObject& segment = Make("segment");
    GameObject& visual = world.CreateGameObject("visual", &segment.transform());
    auto& hull = visual.AddComponent<MeshCollider>();
    hull.SetSharedMesh(BoxMesh({-1, 0, -1}, {1, 1, 1}));
    EXPECT_NEAR(FrontDistance(), 4.0f, 0.01f);
    visual.transform().SetLocalScale({1, 1, 2});
    // The hull's front goes from z -1 to -2 with the child's scale, so the distance drops from 4
    // to 3.
    EXPECT_NEAR(FrontDistance(), 3.0f, 0.01f);
    segment.transform().SetLocalScale({1, 0.4f, 1}); // the top now stands at 0.4: the ray at 0.5 passes over
    EXPECT_FLOAT_EQ(FrontDistance(), -1.0f);
    segment.transform().SetLocalScale({1, 1, 1});
    // The parent is back at 1 but the child still has its z scale of 2, so the half depth is 1 *
    // 2.
    Bounds bounds = hull.WorldBounds();
    EXPECT_NEAR(bounds.extents.z, 2.0f, 0.02f); // and the hull's thin margin
}

TEST_F(Shapes, AReassignedMeshTakesItsNewShapeAtOnce) {
    auto mesh = BoxMesh({-1, 0, -1}, {1, 1, 1});
    GameObject& segment = Make("segment");
    auto& hull = segment.AddComponent<MeshCollider>();
    hull.SetSharedMesh(mesh);
    EXPECT_NEAR(FrontDistance(), 4.0f, 0.01f);
    auto refill = BoxMesh({-1, 0, -3}, {1, 1, 1});
    mesh->SetVertices(refill->Vertices());
    // The pointer is the one the collider already holds; if assigning it again were taken as no
    // change, the front would stay at 4 instead of moving to 5 - 3 = 2.
    hull.SetSharedMesh(mesh);
    EXPECT_NEAR(FrontDistance(), 2.0f, 0.01f);
    hull.SetSharedMesh(nullptr);
    EXPECT_FLOAT_EQ(FrontDistance(), -1.0f);
    // The component is still there, but without a mesh it keeps no body in the world.
    EXPECT_EQ(physics.BodyCount(), 0);
}

TEST_F(Shapes, ASegmentRelaidWhileItsColliderIsOffTakesItsNewShapeAndPlaceWhenOn) {
    auto mesh = BoxMesh({-1, 0, -1}, {1, 1, 1});
    GameObject& segment = Make("segment", {0, 0, 30});
    auto& hull = segment.AddComponent<MeshCollider>();
    hull.SetSharedMesh(mesh);
    // The step lets the world run with the collider in its first shape and place before it is
    // switched off.
    Step();
    hull.SetEnabled(false);
    mesh->SetVertices(BoxMesh({-1, 0, -3}, {1, 1, 1})->Vertices());
    hull.SetSharedMesh(mesh);
    segment.transform().SetPosition({0, 0, 0});
    // The segment now stands in the ray's path, so the miss is due to the collider being off.
    EXPECT_FLOAT_EQ(FrontDistance(), -1.0f);
    hull.SetEnabled(true);
    // Both changes must have arrived: the old shape at the new place would give 4, and the new
    // shape at the old place 32.
    EXPECT_NEAR(FrontDistance(), 2.0f, 0.01f);
}

TEST_F(Shapes, SphereAndCapsuleTakeTheLargestScaleAcrossThem) {
    // A round surface of radius 1.5 about the origin meets the ray at y = 0.5 this far along.
    const float roundFront = 5.0f - std::sqrt(1.5f * 1.5f - 0.5f * 0.5f);
    GameObject& ball = Make("ball");
    // The sphere stays round and takes the largest factor: 0.5 * 3 = 1.5.
    ball.transform().SetLocalScale({1, 3, 1});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    EXPECT_NEAR(FrontDistance(), roundFront, 0.01f);
    // The ball has the same front as the capsule to come, so left active it could answer in its
    // stead.
    ball.SetActive(false);
    GameObject& pill = Make("pill");
    pill.transform().SetLocalScale({2, 1, 3});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetDirection(0); // along x: its radius follows the larger of y and z, its length x
    EXPECT_NEAR(FrontDistance(), roundFront, 0.01f);
    Bounds bounds = capsule.WorldBounds();
    // The half length of 2.0 exceeds the radius of 1.5, so a straight part lies about x 0 and the
    // ray meets the same circle as on the ball.
    EXPECT_NEAR(bounds.extents.x, 2.0f, 0.01f);
    EXPECT_NEAR(bounds.extents.z, 1.5f, 0.01f);
}

// The query that only asks whether a ray meets anything stops at the first collider it accepts; it
// must answer as the query for the nearest does, whatever the layers, the triggers, the hulls' scales
// and which of the broadphase's trees (the moving or the resting) holds each collider.
TEST_F(Shapes, AnyHitAnswersAsTheNearestHitDoes) {
    // The seed is fixed so that the round and ray a failure names can be run again.
    std::mt19937 random(19);
    std::uniform_real_distribution<float> across(0.0f, 20.0f), unit(0.0f, 1.0f), turn(0.0f, 360.0f);
    std::vector<GameObject*> segments;
    for (int i = 0; i < 40; ++i) {
        GameObject& segment = Make("segment", {across(random), 0, across(random)});
        segment.transform().SetRotation(glm::angleAxis(glm::radians(turn(random)), Vec3(0, 1, 0)));
        segment.transform().SetLocalScale({1, 0.2f + unit(random) * 3, 1});
        // Segments take layers 0 to 3 in turn, and every seventh is a trigger, so masks and
        // trigger modes both have something to leave out.
        segment.SetLayer(i % 4);
        auto& hull = segment.AddComponent<MeshCollider>();
        hull.SetSharedMesh(PrismMesh({-0.06f, 0, 0.125f}, {0.06f, 0, 0.125f}, {-0.06f, 0, -0.125f},
                                     {0.06f, 0, -0.125f}, 1.0f));
        hull.SetIsTrigger(i % 7 == 0);
        segments.push_back(&segment);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& zone = Make("zone", {across(random), 0.5f, across(random)});
        zone.SetLayer(2 + i % 2);
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f + unit(random));
        sphere.SetIsTrigger(true);
    }
    // A kinematic body carrying a solid box on layer 1 and a trigger on layer 3, so one body holds
    // parts that a query may have to judge differently.
    GameObject& car = Make("car", {10, 0.25f, 10});
    Body(car, true);
    Box(car, Vec3(0.5f)).gameObject().SetLayer(1);
    GameObject& mouth = world.CreateGameObject("mouth", &car.transform());
    mouth.transform().SetLocalPosition({0, 0, 0.8f});
    mouth.SetLayer(3);
    mouth.AddComponent<SphereCollider>().SetIsTrigger(true);

    // No collider here is on layer 5, so the last mask must always miss.
    const int masks[] = {Physics::kAllLayers, 1 << 0, 1 << 1, (1 << 2) | (1 << 3), 1 << 3, 1 << 5};
    const QueryTriggerInteraction modes[] = {QueryTriggerInteraction::UseGlobal,
                                             QueryTriggerInteraction::Ignore,
                                             QueryTriggerInteraction::Collide};
    int hits = 0, misses = 0;
    for (int round = 0; round < 6; ++round) {
        // Between rounds the world steps and some colliders move or are rescaled, so some rest in one
        // tree while others move in the other.
        if (round > 0) {
            Step(round);
            // The start shifts with the round, so a different third of the segments is rescaled
            // from one round to the next while the others are left alone.
            for (std::size_t i = round % 3; i < segments.size(); i += 3)
                segments[i]->transform().SetLocalScale({1, 0.2f + unit(random) * 3, 1});
            car.transform().SetPosition({across(random), 0.25f, across(random)});
            // Off in odd rounds and on in even ones, which changes what UseGlobal means.
            physics.SetQueriesHitTriggers(round % 2 == 0);
        }
        for (int ray = 0; ray < 500; ++ray) {
            const Vec3 origin(across(random), unit(random) * 2.0f, across(random));
            // Half of them aimed near a segment, to graze its edges and top.
            const Vec3 near = segments[ray % segments.size()]->transform().Position() +
                              Vec3(unit(random) - 0.5f, unit(random) * 2.0f, unit(random) - 0.5f) * 0.6f;
            const float heading = glm::radians(turn(random));
            const Vec3 direction =
                ray % 2 == 0 ? near - origin
                             : Vec3(std::sin(heading), unit(random) * 0.4f - 0.2f, std::cos(heading));
            // Every tenth ray has no limit. Other aimed rays run 0.9 to 1.3 times the way to their
            // point, ending just short of it or beyond; the rest are 0.5 to 12.5 long.
            const float length = ray % 10 == 0  ? Physics::kInfinity
                                 : ray % 2 == 0 ? glm::length(direction) * (0.9f + unit(random) * 0.4f)
                                                : 0.5f + unit(random) * 12.0f;
            const int mask = masks[ray % 6];
            // The mask changes with every ray and the mode after every six, so 18 rays in a row go
            // through all pairs of the two.
            const QueryTriggerInteraction mode = modes[(ray / 6) % 3];
            RaycastHit nearest;
            const bool expected = Physics::Raycast(origin, direction, length, mask, nearest, mode);
            // The overload without a hit gives only yes or no, so that is all the two queries are
            // compared on.
            EXPECT_EQ(Physics::Raycast(origin, direction, length, mask, mode), expected)
                << "round " << round << ", ray " << ray;
            (expected ? hits : misses) += 1;
        }
    }
    // Of 3000 rays, enough must hit and enough must miss; otherwise a query that gave one constant
    // answer could agree nearly throughout.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 1500);
}

} // namespace
} // namespace physicstest
