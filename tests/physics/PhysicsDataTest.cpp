// The physics components as data: registration, fields read and copied, the
// layer table from data, and the collider outlines.
#include "PhysicsFixture.h"
#include "engine/assets/JsonFieldValue.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsComponents.h"

#include <nlohmann/json.hpp>

namespace physicstest {
namespace {

// Checks the physics components where data reaches them: found by name in the registry, filled
// from JSON through a FieldReader, and copied from a template. The fixture base builds the rig,
// world and scene first, then the constructor registers the components; GoogleTest makes a new
// fixture for each test, so registration runs repeatedly in one process and has to bear it. Tests
// then step the world or cast a ray to see what physics made of the fields. The layer table and
// the physics world's lifetime are tested without this fixture.
class Data : public PhysicsFixture {
protected:
    Data() { RegisterPhysicsComponents(); }
};

// A reader for which no object reference resolves. It keeps the reasons for failed reads, so a
// test can count them.
class NoReferences : public FieldReader {
public:
    Object* ResolveObject(const FieldValue&) override { return nullptr; }
    void Fail(const std::string& why) override { failures.push_back(why); }
    std::vector<std::string> failures;
};

TEST_F(Data, EveryComponentIsRegisteredWithItsFields) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Expect& e :
         {Expect{"BoxCollider", {"isTrigger", "center", "size"}},
          Expect{"SphereCollider", {"isTrigger", "center", "radius"}},
          Expect{"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
          Expect{"MeshCollider", {"isTrigger", "sharedMesh"}},
          Expect{"CharacterController", {"center", "radius", "height", "skinWidth"}},
          Expect{"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}}}) {
        const ComponentType* type = registry.Find(e.type);
        // Stops the test here, since the checks below dereference the type; a missing field only
        // fails its own check and the loop goes on.
        ASSERT_NE(type, nullptr) << e.type;
        EXPECT_TRUE(type->create) << e.type;
        for (const char* field : e.fields)
            EXPECT_NE(type->FindField(field), nullptr) << e.type << "." << field;
    }
    ASSERT_NE(registry.Find("Collider"), nullptr);
    // The base type can be looked up by name but has no create function, so data cannot make a
    // bare Collider.
    EXPECT_FALSE(registry.Find("Collider")->create);
}

TEST_F(Data, FieldsReadFromDataShapeTheColliderWhenItJoins) {
    GameObject& block = Make("block");
    // Switched off before the collider is added, so the fields are read before it joins the
    // physics world.
    block.SetActive(false);
    auto& box = block.AddComponent<BoxCollider>();
    const ComponentType* type = ComponentRegistry::Instance().Find("BoxCollider");
    NoReferences reader;
    ASSERT_TRUE(
        type->FindField("size")->read(box, JsonFieldValue(nlohmann::json::parse("[2, 2, 4]")), reader));
    ASSERT_TRUE(
        type->FindField("center")->read(box, JsonFieldValue(nlohmann::json::parse("[0, 0, 1]")), reader));
    const ComponentType* mesh = ComponentRegistry::Instance().Find("MeshCollider");
    auto& hull = block.AddComponent<MeshCollider>();
    EXPECT_FALSE(
        mesh->FindField("sharedMesh")->read(hull, JsonFieldValue(nlohmann::json::parse("\"cube\"")), reader));
    // Exactly one failure in all: the mesh reference gave it, and the two good reads before it
    // reported nothing.
    EXPECT_EQ(reader.failures.size(), 1u);
    block.SetActive(true);
    RaycastHit hit;
    // The box spans z from -1 to 3, so a ray from z = 10 travels 10 - 3 = 7; with the centre still
    // at 0 it would travel 8. No step is needed between activation and the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 20, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f); // centre 1 plus half of 4
}

TEST_F(Data, AClonedTemplateCarriesItsShapesBodyAndMesh) {
    GameObject& original = world.CreateGameObjectIn(world.TemplateStore(), "segment");
    auto& body = original.AddComponent<Rigidbody>();
    body.SetMass(3);
    body.SetIsKinematic(true);
    body.SetConstraints(kFreezeRotation);
    auto& sphere = original.AddComponent<SphereCollider>();
    sphere.SetRadius(2);
    sphere.SetIsTrigger(true);
    auto mesh = BoxMesh(Vec3(-1), Vec3(1));
    original.AddComponent<MeshCollider>().SetSharedMesh(mesh);
    EXPECT_EQ(physics.BodyCount(), 0); // templates never run

    GameObject* clone = world.Instantiate(original);
    ASSERT_NE(clone, nullptr);
    auto* clonedBody = clone->GetComponent<Rigidbody>();
    ASSERT_NE(clonedBody, nullptr);
    EXPECT_EQ(clonedBody->Mass(), 3.0f);
    EXPECT_TRUE(clonedBody->IsKinematic());
    EXPECT_EQ(clonedBody->Constraints(), kFreezeRotation);
    EXPECT_EQ(clone->GetComponent<SphereCollider>()->Radius(), 2.0f);
    EXPECT_TRUE(clone->GetComponent<SphereCollider>()->IsTrigger());
    // The clone points at the very same mesh; the geometry is not duplicated.
    EXPECT_EQ(clone->GetComponent<MeshCollider>()->SharedMesh(), mesh);
    Step();
    // Had the template joined as well, the count would be 4.
    EXPECT_EQ(physics.BodyCount(), 2); // the body with the hull, and the trigger
}

TEST(PhysicsLifetime, APhysicsWorldOutlivingItsWorldLetsGoCleanly) {
    testrig::Rig rig{{.physics = true}};
    // The rig owns the physics world apart from the World, so this reference stays good after
    // Stop.
    PhysicsWorld& physics = rig.Physics();
    {
        // This reference is dead once Stop has run, so the block keeps it from being used
        // afterwards.
        World& world = rig.World();
        world.CreateScene("s");
        GameObject& zone = world.CreateGameObject("zone");
        zone.AddComponent<Rigidbody>().SetIsKinematic(true);
        zone.AddComponent<SphereCollider>().SetIsTrigger(true);
        world.CreateGameObject("visitor").AddComponent<BoxCollider>();
        world.Step(0.02f);
        // The zone's kinematic body, its trigger, and the visitor's collider, which counts though
        // it has no Rigidbody.
        EXPECT_EQ(physics.BodyCount(), 3);
        rig.Runtime().Stop(); // the World goes; the physics world stays
    }
    EXPECT_EQ(physics.BodyCount(), 0);
    RaycastHit hit;
    // With its World gone the physics world still takes queries, and finds nothing.
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
}

TEST(LayerTable, ReadsIgnoredPairsAndNamesBadEntries) {
    LayerCollisionMatrix layers;
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    // Entries count from 0, so the bad ones are 2, where layer 40 is out of range, and 3, which is
    // no pair. Read returns false for them yet still applies the good pairs.
    bool ok =
        layers.Read(nlohmann::json::parse(R"({"ignore": [[8, 9], [3, 3], [1, 40], "x"]})"), "layers.json");
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(layers.Collides(8, 9));
    // A pair is listed once but holds in both orders.
    EXPECT_FALSE(layers.Collides(9, 8));
    EXPECT_FALSE(layers.Collides(3, 3));
    EXPECT_TRUE(layers.Collides(8, 8));
    // The bad pair [1, 40] must not be clamped to the last layer, 31.
    EXPECT_TRUE(layers.Collides(1, 31));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("layers.json: entry 2"));
    EXPECT_TRUE(capture.Contains("layers.json: entry 3"));
    EXPECT_EQ(layers.MaskOf(8) & (1u << 9), 0u);
}

struct Outline {
    Vec3 from, to;
    float duration;
};
// The sink is a free function with no state of its own, so the lines land in this global. It
// outlives a test and must be cleared before use.
std::vector<Outline> gOutlines;
void KeepOutline(const Vec3& from, const Vec3& to, float duration) {
    gOutlines.push_back({from, to, duration});
}

TEST_F(Data, ColliderOutlinesGoToTheSinkEachStepAndNowhereWithoutOne) {
    gOutlines.clear();
    Box(world.CreateGameObject("Box"), Vec3(2.0f));
    Step();
    EXPECT_TRUE(gOutlines.empty());
    physics.SetOutlineSink(&KeepOutline);
    Step();
    // Twelve means one step's worth: the step taken without a sink left nothing to be delivered
    // later.
    ASSERT_EQ(gOutlines.size(), 12u) << "a box's twelve edges";
    for (const Outline& line : gOutlines) {
        EXPECT_FLOAT_EQ(line.duration, kStep);
        // Every line is a full edge of the cube of side 2; a diagonal across a face would measure
        // about 2.83.
        EXPECT_NEAR(glm::length(line.to - line.from), 2.0f, 1e-3f);
    }
    physics.SetOutlineSink(nullptr);
    // Emptied after the sink is removed, so the twelve lines already kept are not taken for new
    // ones.
    gOutlines.clear();
    Step();
    EXPECT_TRUE(gOutlines.empty());
}

} // namespace
} // namespace physicstest
