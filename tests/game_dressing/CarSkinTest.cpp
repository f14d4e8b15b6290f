// The "Car_0" skin as the game ships it: loaded under a coloured car by CarSkinRequester, painted in
// the car's colour, standing on the ground inside the car's collider, its wheels driven by the car.
#include "engine/assets/Assets.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/cars/CarSkinRequester.h"
#include "game/crashes/CrashesComponents.h"
#include "game/dressing/CarWheelRotator.h"
#include "game/dressing/CarWheelTurner.h"
#include "game/dressing/DressingComponents.h"
#include "tests/game_dressing/DressingFixture.h"

#include <memory>
#include <vector>

namespace dressingtest {
namespace {

// The car's collider (as the car templates give it) is 0.8 x 0.5 x 1.2 about the root: the ground is
// half its height below.
constexpr float kGroundY = -0.25f;

class CarSkinTest : public DressingFixture {
protected:
    CarSkinTest() : DressingFixture(TA_SOURCE_ASSETS_DIR) {
        RegisterEngineRenderTypes();
        RegisterDressingComponents();
        RegisterCrashesComponents(); // the skin carries the crash tint and tilt
        GameObject& body = Part("Body");
        auto& requester = body.AddComponent<CarSkinRequester>();
        requester.OnSkinSpawned.Subscribe(this, &CarSkinTest::OnSkin);
        Step(3);
    }
    void OnSkin(GameObject* spawned) { skin = spawned; }

    template <class T> std::vector<T*> InSkin() const {
        std::vector<T*> found;
        skin->GetComponentsInChildren<T>(found);
        return found;
    }
    const MeshRenderer& RendererOf(const char* child) const {
        return *skin->transform().Find(child)->gameObject().GetComponent<MeshRenderer>();
    }

    LogCapture log;
    GameObject* skin = nullptr;
};

TEST_F(CarSkinTest, TheSkinLoadsUnderTheCarInTheCarsColourWithoutALogLine) {
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.message;
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name(), "Car_0");
    EXPECT_TRUE(skin->transform().IsChildOf(car->transform()));
    EXPECT_EQ(RendererOf("Body").EffectiveColor("_BaseColor"), kCarColor);
    EXPECT_EQ(RendererOf("Roof").EffectiveColor("_BaseColor"), kCarColor);
    EXPECT_NE(RendererOf("Cabin").EffectiveColor("_BaseColor"), kCarColor);
}

TEST_F(CarSkinTest, EveryPartIsDrawnAndTheCarStandsOnTheGroundInsideItsCollider) {
    ASSERT_NE(skin, nullptr);
    Vec3 lo(1e9f), hi(-1e9f);
    const std::vector<MeshFilter*> filters = InSkin<MeshFilter>();
    ASSERT_GE(filters.size(), 10u);
    for (const MeshFilter* filter : filters) {
        ASSERT_NE(filter->SharedMesh(), nullptr) << filter->gameObject().Name();
        EXPECT_NE(filter->gameObject().GetComponent<MeshRenderer>(), nullptr) << filter->gameObject().Name();
        for (const Vec3& v : filter->SharedMesh()->Vertices()) {
            const Vec3 p = car->transform().InverseTransformPoint(filter->transform().TransformPoint(v));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    EXPECT_NEAR(lo.y, kGroundY, 0.005f);
    // Within the collider's footprint (0.4 and 0.6 from the centre) but for a hair of hub and mouth.
    EXPECT_LE(hi.x, 0.41f);
    EXPECT_GE(lo.x, -0.41f);
    EXPECT_LE(hi.z, 0.68f);
    EXPECT_GE(lo.z, -0.61f);
}

TEST_F(CarSkinTest, TheMouthIsASkinnedMeshWhoseFirstBlendShapeOpensIt) {
    ASSERT_NE(skin, nullptr);
    Transform* mouthObject = skin->transform().Find("Mouth");
    ASSERT_NE(mouthObject, nullptr);
    auto* mouth = mouthObject->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(mouth, nullptr);
    ASSERT_EQ(mouth->BlendShapeCount(), 1);
    Mesh closed, open;
    mouth->BakeMesh(closed);
    mouth->SetBlendShapeWeight(0, 100);
    mouth->BakeMesh(open);
    EXPECT_LT(open.GetBounds().Min().y, closed.GetBounds().Min().y - 0.05f);
    // Open, the lower jaw stays above the ground.
    const float lowest =
        car->transform()
            .InverseTransformPoint(mouthObject->TransformPoint(Vec3(0, open.GetBounds().Min().y, 0)))
            .y;
    EXPECT_GT(lowest, kGroundY);
}

TEST_F(CarSkinTest, FourWheelsSpinWithTheCarAndTheFrontPairSteers) {
    ASSERT_NE(skin, nullptr);
    const std::vector<CarWheelRotator*> spinning = InSkin<CarWheelRotator>();
    const std::vector<CarWheelTurner*> turners = InSkin<CarWheelTurner>();
    ASSERT_EQ(spinning.size(), 4u);
    ASSERT_EQ(turners.size(), 2u);
    Request(GameplayStates::InGame);
    steering->value = 54; // half of full lock on a 1080-pixel screen
    Step(10);
    for (const CarWheelRotator* wheel : spinning)
        EXPECT_NE(wheel->transform().LocalRotation(), math::Identity) << wheel->gameObject().Name();
    for (const CarWheelTurner* wheel : turners) {
        const Vec2 range = wheel->rotationMinMax;
        EXPECT_LT(range.x, range.y); // full left turns the wheel left
        const float yaw = range.x + (range.y - range.x) * 0.75f;
        EXPECT_LT(math::Angle(wheel->transform().LocalRotation(), math::Euler(0, yaw, 0)), 0.01f);
    }
}

} // namespace
} // namespace dressingtest
