#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/crashes/ColorChangerOnCarHit.h"
#include "game/crashes/GroundDetector.h"
#include "game/crashes/ParticleSpawnerOnCarHit.h"
#include "game/crashes/ParticleSpawnerOnCharacterHit.h"
#include "game/crashes/RotatorOnCarHit.h"
#include "game/crashes/WallHitDetector.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using engine::Vec4;
constexpr float kFrame = 1.0f / 60.0f;

// Drives the body along +z every physics step, as the car's movement does.
class Drive : public engine::Behaviour {
public:
    float speed = 0.0f;
    void FixedUpdate() override {
        GetComponent<engine::Rigidbody>()->MovePosition(transform().Position() +
                                                        Vec3(0, 0, speed * engine::Time::FixedDeltaTime()));
    }
};

class CrashEffects : public ::testing::Test {
protected:
    void SetUp() override {
        world.Clock().fixedDeltaTime = kFrame;
        world.CreateScene("game");
    }

    // A car root as the templates have it (death trigger first, then the detectors) and a body child
    // holding the effects, all created switched off so every component exists before creation steps.
    void MakeCar() {
        root = &world.CreateGameObject("Car");
        root->SetActive(false);
        root->AddComponent<CharacterDeathEventTrigger>();
        detector = &root->AddComponent<WallHitDetector>();
        ground = &root->AddComponent<GroundDetector>();
        burst = &world.CreateGameObject("Burst", &root->transform()).AddComponent<engine::ParticleSystem>();
        root->AddComponent<ParticleSpawnerOnCarHit>()._particleSystem = burst;
        body = &world.CreateGameObject("Body", &root->transform());
        body->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        paint = &body->AddComponent<engine::MeshRenderer>();
        paint->SetSharedMaterials(
            {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
        for (std::size_t slot = 0; slot < 2; ++slot) {
            engine::MaterialPropertyBlock block;
            block.SetColor("_BaseColor", kStart[slot]);
            paint->SetPropertyBlock(block, slot);
        }
        tint = &body->AddComponent<ColorChangerOnCarHit>();
        tint->hitColor = kHit;
        tint->renderers = {paint};
        tint->colorChangeDuration = 0.05f;
        tilt = &body->AddComponent<RotatorOnCarHit>();
        tilt->rotatePosition = {0.0f, -0.5f, 0.5f};
        tilt->rotateAmount = 60.0f;
        root->SetActive(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // The hit as the detector reports it: the death trigger handles it first and unsubscribes.
    void Hit() { detector->OnDeath().Invoke(detector); }
    Vec4 SlotColor(std::size_t slot) const { return paint->EffectiveColor("_BaseColor", slot); }
    // Tilt of the body about the world x axis, degrees (positive: nose down).
    float Pitch() const {
        const Vec3 forward = body->transform().Forward();
        return std::atan2(-forward.y, forward.z) * 57.29578f;
    }

    static inline const Vec4 kStart[2] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}};
    static inline const Vec4 kHit{0.0f, 0.0f, 0.0f, 1.0f};

    testrig::Rig rig{{.physics = true}};
    engine::PhysicsWorld& physics = rig.Physics();
    engine::World& world = rig.World();
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    WallHitDetector* detector = nullptr;
    GroundDetector* ground = nullptr;
    engine::ParticleSystem* burst = nullptr;
    engine::MeshRenderer* paint = nullptr;
    ColorChangerOnCarHit* tint = nullptr;
    RotatorOnCarHit* tilt = nullptr;
};

TEST_F(CrashEffects, ATrailHitTintsTiltsAndBurstsEvenThoughTheDeathTriggerLeavesDuringTheRaise) {
    MakeCar();
    Step();
    Hit();
    Step();
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_NE(SlotColor(0), kStart[0]);
    EXPECT_GT(Pitch(), 0.0f);
}

TEST_F(CrashEffects, AFallFromTheGroundShowsNoneOfTheHitEffects) {
    MakeCar();
    Step();
    ground->OnDeath().Invoke(ground);
    Step(60);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(SlotColor(0), kStart[0]);
    EXPECT_EQ(SlotColor(1), kStart[1]);
    EXPECT_FLOAT_EQ(Pitch(), 0.0f);
}

// Each pass blends from the colour the previous pass wrote, k = t / duration: at 60 frames a second and
// 0.05 s the passes have k = 0, 1/3, 2/3, 1 (t = 0.05 passes, as t <= duration), so what is left of the
// way is (1 - 1/3) * (1 - 2/3) after three passes, not the linear 1 - 2/3, and nothing after the fourth.
TEST_F(CrashEffects, TheTintCompoundsFromEachPassAndEndsAtTheHitColourInEverySlot) {
    MakeCar();
    tint->colorChangeDuration = 3.0f * kFrame;
    Step();
    Hit(); // pass k = 0 runs inside the raise
    for (std::size_t slot = 0; slot < 2; ++slot)
        EXPECT_EQ(SlotColor(slot), kStart[slot]);
    Step(); // k = 1/3
    Step(); // k = 2/3
    const float left = (1.0f - 1.0f / 3.0f) * (1.0f - 2.0f / 3.0f);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const Vec4 expected = kHit + (kStart[slot] - kHit) * left;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(SlotColor(slot)[c], expected[c], 1e-4f) << "slot " << slot << " channel " << c;
    }
    Step(3);
    for (std::size_t slot = 0; slot < 2; ++slot)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(SlotColor(slot)[c], kHit[c], 1e-3f) << "slot " << slot << " channel " << c;
}

TEST_F(CrashEffects, AtSixtyFramesASecondTheTiltTakes61FramesTheSettle123AndEndsHalfAStepPast) {
    MakeCar();
    Step();
    Hit();
    Step(61 + 123 + 10);
    EXPECT_EQ(tilt->TiltFrames(), 61);
    EXPECT_EQ(tilt->SettleFrames(), 123);
    // 61 steps forward, 123 half steps back: half a step (rotateAmount / 120 degrees) past the start.
    EXPECT_NEAR(Pitch(), -tilt->rotateAmount / 120.0f, 1e-3f);
}

TEST_F(CrashEffects, TheTiltTurnsAboutThePivotSoThePivotStaysPut) {
    MakeCar();
    const Vec3 pivot = body->transform().TransformPoint(tilt->rotatePosition);
    Step();
    Hit();
    Step(30);
    const Vec3 now = body->transform().TransformPoint(tilt->rotatePosition);
    EXPECT_NEAR(glm::length(now - pivot), 0.0f, 1e-4f);
    EXPECT_GT(Pitch(), 20.0f);
}

// An obstacle with the burst, and a car body driven into it.
class ObstacleBurst : public CrashEffects {
protected:
    engine::ParticleSystem& Obstacle(Vec3 at) {
        engine::GameObject& post = world.CreateGameObject("Post");
        post.transform().SetPosition(at);
        post.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        auto& particles = world.CreateGameObject("PostBurst").AddComponent<engine::ParticleSystem>();
        post.AddComponent<ParticleSpawnerOnCharacterHit>()._particleSystem = &particles;
        return particles;
    }
    engine::GameObject& Mover(const char* name, Vec3 at, bool withDeathTrigger) {
        engine::GameObject& car = world.CreateGameObject(name);
        car.transform().SetPosition(at);
        auto& rigid = car.AddComponent<engine::Rigidbody>();
        rigid.SetUseGravity(false);
        rigid.SetConstraints(engine::kFreezeRotation);
        car.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.5f, 0.8f});
        car.AddComponent<Drive>().speed = 3.0f;
        if (withDeathTrigger) car.AddComponent<CharacterDeathEventTrigger>();
        return car;
    }
};

TEST_F(ObstacleBurst, ACarRunningIntoTheObstacleGetsTheBurstBelowItAtGroundLevel) {
    engine::ParticleSystem& particles = Obstacle({2.0f, 0.5f, 3.0f});
    engine::GameObject& car = Mover("Car", {2.3f, 0.5f, 1.0f}, true);
    for (int i = 0; i < 120 && !particles.IsPlaying(); ++i)
        Step();
    ASSERT_TRUE(particles.IsPlaying());
    const Vec3 at = particles.transform().Position();
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_NEAR(at.x, car.transform().Position().x, 0.05f);
    EXPECT_NEAR(at.z, car.transform().Position().z, 0.1f);
}

TEST_F(ObstacleBurst, AnythingWithoutADeathTriggerOnTheHitObjectGetsNoBurst) {
    engine::ParticleSystem& particles = Obstacle({2.0f, 0.5f, 3.0f});
    engine::GameObject& box = Mover("Box", {2.0f, 0.5f, 1.0f}, false);
    // A death trigger below the hit object does not count: only the hit object itself is looked at.
    world.CreateGameObject("Child", &box.transform()).AddComponent<CharacterDeathEventTrigger>();
    Step(90);
    EXPECT_FALSE(particles.IsPlaying());
}

} // namespace
