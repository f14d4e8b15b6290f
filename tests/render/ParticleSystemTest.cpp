// Particle systems: bursts at their times, lifetimes, gravity, the changes over a particle's life, the
// cap, looping and stopping, all simulated in the frame with no renderer.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

// The tests count time in these steps: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Each pair is a range to draw from. Equal ends take the chance out of it, and with gravity
    // off a test changes only the setting it is about.
    void SetUp() override {
        world.CreateScene("s");
        system = &world.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
        system->startLifetime = {1.0f, 1.0f};
        system->startSpeed = {2.0f, 2.0f};
        system->startSize = {0.5f, 0.5f};
        system->gravityModifier = 0.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }

    World world;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAfterPlayAndAgainOnTheNextPlay) {
    // The first number is the time in seconds and the second the count.
    system->bursts = {{0.5f, 4}, {0.0f, 10}}; // out of order in data
    system->duration = 1.0f;
    system->Play();
    EXPECT_EQ(system->ParticleCount(), 10u) << "a burst at 0 shows in the frame that asked";
    Frames(29); // 0.483 s
    EXPECT_EQ(system->ParticleCount(), 10u);
    Frames(1); // 0.5 s
    EXPECT_EQ(system->ParticleCount(), 14u);
    EXPECT_TRUE(system->IsEmitting());
    // 61 frames in all, about 1.02 s. The 10 particles born at 0 have passed their 1 s life, while
    // the 4 born at 0.5 s live until 1.5 s, so the system still counts as playing although it no
    // longer emits.
    Frames(31); // past the 1 s cycle: emission ends, the first burst has died
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_EQ(system->ParticleCount(), 4u);
    EXPECT_TRUE(system->IsPlaying());

    system->Play(); // one play is one burst, however many are alive
    // The 4 still alive plus the 10 of the burst at 0, which fires again at once.
    EXPECT_EQ(system->ParticleCount(), 14u);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeFlyAtTheirSpeedAndFallWithGravity) {
    system->bursts = {{0.0f, 1}};
    system->shape = ParticleSystem::Shape::Cone;
    // Angle 0 and radius 0 leave one direction and one starting point, so position and velocity
    // can be checked exactly.
    system->coneAngle = 0.0f;
    system->shapeRadius = 0.0f;
    system->gravityModifier = 1.0f;
    system->transform().SetPosition({1, 2, 3});
    system->Play();
    ASSERT_EQ(system->ParticleCount(), 1u);
    const Particle& born = system->Particles()[0];
    EXPECT_EQ(born.position, Vec3(1, 2, 3));
    EXPECT_NEAR(born.velocity.y, 2.0f, 1e-5f) << "a cone of angle 0 fires straight up";

    Frames(30);
    ASSERT_EQ(system->ParticleCount(), 1u);
    // Taken anew after the frames, since the earlier reference points into storage that the
    // simulation may have changed.
    const Particle& p = system->Particles()[0];
    // Half a second of gravity is taken from the starting speed of 2.
    EXPECT_NEAR(p.velocity.y, 2.0f - ParticleSystem::kGravity * 0.5f, 1e-3f);
    // Without gravity the particle would have climbed 2 * 0.5 = 1 unit above its start at 2.
    EXPECT_LT(p.position.y, 2.0f + 1.0f) << "gravity has slowed the climb";
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    Frames(31); // sixty float steps of 1/60 fall just short of a second
    EXPECT_EQ(system->ParticleCount(), 0u) << "gone at the end of its one-second life";
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, SizeFollowsItsCurveAndColourMovesToTheEndMultiplierOverLife) {
    system->startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    system->endColorMultiplier = {1.0f, 1.0f, 1.0f, 0.0f};
    // The curve falls from 1 at birth to 0 at death, so at a quarter of life it gives 0.75 and the
    // size is 0.5 * 0.75 = 0.375.
    system->sizeOverLifetime = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 1, 1, 0));
    system->Emit(1);
    Frames(15); // a quarter of its life
    const Particle& p = system->Particles()[0];
    EXPECT_NEAR(system->CurrentSize(p), 0.5f * 0.75f, 1e-3f);
    const Color c = system->CurrentColor(p);
    // The multiplier moves from 1 to the end value: alpha goes 1 to 0 and stands at 0.75, while
    // green has an end multiplier of 1 and stays 0.5.
    EXPECT_NEAR(c.a, 0.75f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticlesAndARateEmitsWhileLooping) {
    system->maxParticles = 5;
    system->Emit(8);
    EXPECT_EQ(system->ParticleCount(), 5u);
    system->Clear();

    system->maxParticles = 1000;
    system->looping = true;
    system->duration = 0.5f;
    system->rateOverTime = 30.0f;
    system->bursts = {{0.0f, 2}};
    // Ten seconds outlast the one second simulated, so nothing dies and the count equals
    // everything emitted.
    system->startLifetime = {10.0f, 10.0f};
    system->Play();
    Frames(60); // two cycles: 30 from the rate, 2 at the start and 2 more at each wrap
    EXPECT_TRUE(system->IsEmitting());
    // The tolerance of 1 leaves room for one particle of the rate falling on either side of the
    // last frame.
    EXPECT_NEAR(static_cast<int>(system->ParticleCount()), 30 + 2 + 2 + 2, 1);

    system->Stop();
    // Counted after Stop, so the ten frames that follow can show only new emission; the long
    // lifetimes rule out deaths.
    const std::size_t alive = system->ParticleCount();
    Frames(10);
    EXPECT_EQ(system->ParticleCount(), alive) << "stopped: no new ones, the living play out";
    system->Stop(true);
    EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSameSeedDrawsTheSameParticles) {
    // Each call makes a new system, so no random state is carried over from an earlier draw. The
    // lambda returns the particles by value, and the lists can be compared after later calls.
    auto draw = [&](int seed) {
        GameObject& object = world.CreateGameObject("Seeded");
        auto& s = object.AddComponent<ParticleSystem>();
        s.randomSeed = seed;
        // A real range is needed here; with equal ends every seed would give the same speed.
        s.startSpeed = {1.0f, 5.0f};
        s.Emit(3);
        return s.Particles();
    };
    const auto a = draw(7), b = draw(7), c = draw(8);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_NE(a[0].velocity, c[0].velocity);
}

} // namespace
} // namespace engine::rendertest
