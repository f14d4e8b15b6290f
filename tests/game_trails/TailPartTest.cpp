// The trail segment: its generated mesh, its rise, stand and fall with the collider timeline, and
// the pulse.
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "tests/game_trails/TrailsFixture.h"

#include <vector>

namespace trailstest {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what, int index) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << index;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << index;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << index;
}

void ExpectNear(const Vec4& actual, const Vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

// The vertex table for bottom corners f0, f1, b0, b1 and height h.
std::vector<Vec3> Table(Vec3 f0, Vec3 f1, Vec3 b0, Vec3 b1, float h) {
    const Vec3 up(0, h, 0);
    return {f0,      f1,      b1, b0, b0 + up, f0 + up, f0, b0, f0 + up, f1 + up, f1,      f0,
            b1 + up, b0 + up, b0, b1, f1 + up, b1 + up, b1, f1, b0 + up, b1 + up, f1 + up, f0 + up};
}

struct FirstSegmentCase {
    float spawnerScale;
    float yaw;
};

class FirstSegment : public TrailsFixture, public ::testing::WithParamInterface<FirstSegmentCase> {};

// Also the first segment's length: from the spawner to one spawner-local unit ahead, so a car that
// starts at the arena's edge does not wall the outside of it.
TEST_P(FirstSegment, SpansFromTheSpawnerToOneUnitAheadWithTheVertexAndTriangleTables) {
    const float s = GetParam().spawnerScale;
    MakeCar("Trails/TailPart", Vec3(0.0f), Vec3(s));
    car->transform().SetRotation(math::Euler(0, GetParam().yaw, 0));
    Step();
    Announce(GameplayStates::InGame);
    Step();
    const Vec3 forward = car->transform().Forward();
    Drive(forward * 0.5f);
    ASSERT_EQ(spawner->ActiveParts().size(), 1u);
    TailPart& part = Newest();

    // Placed at the spawner, turned like it, its own scale untouched.
    ExpectNear(part.transform().Position(), forward * 0.5f, "position", 0);
    EXPECT_LT(math::Angle(part.transform().Rotation(), car->transform().Rotation()), 0.01f);
    ExpectNear(part.transform().LocalScale(), Vec3(1.0f), "scale", 0);

    const Mesh& mesh = MeshOf(part);
    const std::vector<Vec3> expected =
        Table({-0.5f * s, 0, s}, {0.5f * s, 0, s}, {-0.5f * s, 0, 0}, {0.5f * s, 0, 0}, 1.0f);
    ASSERT_EQ(mesh.Vertices().size(), 24u);
    for (int i = 0; i < 24; ++i)
        ExpectNear(mesh.Vertices()[i], expected[i], "vertex", i);
    const std::vector<int> triangles = {3,  1,  0,  3,  2,  1,  7,  5,  4,  7,  6,  5,
                                        11, 9,  8,  11, 10, 9,  15, 13, 12, 15, 14, 13,
                                        19, 17, 16, 19, 18, 17, 23, 21, 20, 23, 22, 21};
    EXPECT_EQ(mesh.Triangles(), triangles);
    // Every face's normal points out of the box: bottom, left, front, back, right, top.
    const Vec3 outward[] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 24; ++i)
        ExpectNear(mesh.Normals()[i], outward[i / 4], "normal", i);
    ExpectNear(mesh.GetBounds().center, {0, 0.5f, 0.5f * s}, "bounds centre", 0);
    ExpectNear(mesh.GetBounds().extents, {0.5f * s, 0.5f, 0.5f * s}, "bounds extents", 0);

    // The front points handed on: one spawner unit ahead, in world space.
    ASSERT_TRUE(spawner->PreviousFrontPoints().has_value());
    const Transform& laidAt = part.transform();
    ExpectNear((*spawner->PreviousFrontPoints())[0], laidAt.TransformPoint({-0.5f * s, 0, s}), "front", 0);
    ExpectNear((*spawner->PreviousFrontPoints())[1], laidAt.TransformPoint({0.5f * s, 0, s}), "front", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(TailPart, FirstSegment,
                         ::testing::Values(FirstSegmentCase{1.0f, 0.0f}, FirstSegmentCase{2.0f, 90.0f}),
                         [](const ::testing::TestParamInfo<FirstSegmentCase>& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param.spawnerScale)) +
                                    "Yaw" + std::to_string(static_cast<int>(info.param.yaw));
                         });

using TailPartTest = TrailsFixture;

TEST_F(TailPartTest, ALaterSegmentStartsAtThePreviousFrontEdgeInPlanWithAFlatBottomAtTheSpawnersHeight) {
    StartPlaying();
    Drive({0, 0, 0.5f});
    const TailPart::FrontPoints previous = *spawner->PreviousFrontPoints();
    // The car turns 30 degrees and climbs a quarter unit before the next segment.
    car->transform().SetRotation(math::Euler(0, 30, 0));
    Drive({0, 0.25f, 0.4f});
    ASSERT_EQ(spawner->ActiveParts().size(), 2u);
    TailPart& part = Newest();
    const Mesh& mesh = MeshOf(part);
    const Transform& at = part.transform();

    // Back corners: B0 is vertex 3, B1 vertex 2. They meet the previous front edge seen from above...
    const Vec3 b0 = at.TransformPoint(mesh.Vertices()[3]);
    const Vec3 b1 = at.TransformPoint(mesh.Vertices()[2]);
    EXPECT_NEAR(b0.x, previous[0].x, 1e-4f);
    EXPECT_NEAR(b0.z, previous[0].z, 1e-4f);
    EXPECT_NEAR(b1.x, previous[1].x, 1e-4f);
    EXPECT_NEAR(b1.z, previous[1].z, 1e-4f);
    // ...but stand on the segment's own ground, a quarter unit above the previous one.
    EXPECT_NEAR(b0.y, 0.25f, 1e-4f);
    for (int i : {0, 1, 2, 3})
        EXPECT_FLOAT_EQ(mesh.Vertices()[i].y, 0.0f) << i;
    ExpectNear(mesh.Vertices()[0], {-0.5f, 0, 1}, "front-left", 0);
    ExpectNear(mesh.Vertices()[1], {0.5f, 0, 1}, "front-right", 1);
}

// Rise, stand and fall with linear curves and the defaults (rise 1 s, stand 0.5 s, fall 1 s), in 1/8 s
// frames counted from the frame that laid the segment; the same again when it is laid from the pool.
TEST_F(TailPartTest, CollidesFromJustPastATenthOfTheRiseToTheEndOfTheFallThenGoesBackToThePool) {
    StartPlaying();
    struct Row {
        int frame;
        bool collider;
        float width;
        float height;
    };
    const Row rows[] = {
        {0, false, 1.0f, 0.9f},   // laid: waits one frame
        {1, false, 0.2f, 0.9f},   // the rise's first pass, t = 0
        {2, true, 0.3f, 1.2875f}, // t = 1/8: past a tenth of the rise
        {9, true, 1.0f, 4.0f},    // t = 1: the last pass
        {10, true, 1.0f, 4.0f},   // risen; the stand begins
        {13, true, 1.0f, 4.0f},   // still standing
        {14, true, 1.0f, 4.0f},   // 0.5 s later the fall's first pass
        {15, true, 1.0f, 3.625f}, // t = 1/8
        {22, true, 1.0f, 1.0f},   // t = 1
    };
    TailPart* first = nullptr;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        Drive({0, 0, 0.5f}); // frame 0 lays it; the car stands still from here on
        TailPart& part = Newest();
        if (life == 0) first = &part;
        ASSERT_EQ(&part, first);
        // The second life spans from the first one's front edge: aim at the middle of the mesh.
        const Vec3 above = part.transform().TransformPoint(MeshOf(part).GetBounds().center) + Vec3(0, 10, 0);
        int frame = 0;
        for (const Row& row : rows) {
            Step(row.frame - frame);
            frame = row.frame;
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_TRUE(part.gameObject().ActiveSelf());
            EXPECT_EQ(Collider(part).enabled(), row.collider);
            ExpectNear(Visual(part).LocalScale(), {row.width, row.height, 1.0f}, "visual scale", frame);
            // Physics sees the wall exactly while the collider is on, as tall as the visual stands.
            RaycastHit hit;
            const bool hits = Physics::Raycast(above, {0, -1, 0}, 20.0f, Physics::kAllLayers, hit);
            EXPECT_EQ(hits, row.collider);
            if (hits) {
                EXPECT_EQ(hit.collider, &Collider(part));
                EXPECT_NEAR(hit.point.y, row.height, 0.01f);
            }
        }
        Step(); // frame 23: the fall has ended
        EXPECT_FALSE(Collider(part).enabled());
        EXPECT_FALSE(part.gameObject().ActiveSelf());
        EXPECT_TRUE(spawner->ActiveParts().empty());
        ASSERT_EQ(spawner->PooledParts().size(), 1u);
        EXPECT_EQ(spawner->PooledParts()[0].Get(), &part);
        EXPECT_FALSE(Physics::Raycast(above, {0, -1, 0}, 20.0f));
    }
}

TEST_F(TailPartTest, ABoosterPulsesTheTrailFromTheNewestSegmentBackAndColoursReturnToTheOwnersColour) {
    StartPlaying();
    Drive({0, 0, 0.5f}, 5);
    ASSERT_EQ(spawner->ActiveParts().size(), 5u);
    std::vector<TailPart*> parts;
    for (const auto& part : spawner->ActiveParts())
        parts.push_back(part.Get());
    for (TailPart* part : parts)
        EXPECT_EQ(Renderer(*part).EffectiveColor("_BaseColor"), kCarColor);

    spawner->IncreasePartDuration(0.1f);
    Step(); // 1/8 s into the pulse; segment i waited i × 0.05 s first
    const float pulseProgress[] = {0.125f / 0.15f, 0.075f / 0.15f, 0.025f / 0.15f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        ExpectNear(Renderer(*parts[i]).EffectiveColor("_BaseColor"), kCarColor * (1.0f + pulseProgress[i]),
                   "pulse colour");
        EXPECT_GT(parts[i]->transform().LocalScale().x, 1.0f);
    }
    EXPECT_EQ(Renderer(*parts[3]).EffectiveColor("_BaseColor"), kCarColor); // its delay has not run out
    EXPECT_EQ(parts[3]->transform().LocalScale(), Vec3(1.0f));

    Step(4); // the oldest's pulse ends 0.2 + 0.3 s after the booster
    for (TailPart* part : parts) {
        EXPECT_EQ(Renderer(*part).EffectiveColor("_BaseColor"), kCarColor);
        ExpectNear(part->transform().LocalScale(), Vec3(1.0f), "scale after the pulse", 0);
        EXPECT_FALSE(Tweens::IsTweening(part->transform()));
    }
    // Only the renderers' overrides changed: the shared material is as it was loaded.
    EXPECT_EQ(Renderer(*parts[0]).SharedMaterial()->GetColor("_BaseColor"), Vec4(1.0f));
    EXPECT_EQ(Renderer(*parts[0]).SharedMaterial(), Renderer(*parts[4]).SharedMaterial());
}

TEST_F(TailPartTest, APulseStillWaitingWhenTheSegmentReturnsNeverPlays) {
    StartPlaying();
    Drive({0, 0, 0.5f});
    TailPart& part = Newest();
    Step(20);
    part.StartEatPump(0.5f);
    Step(3); // returned at frame 23, before the delay ran out
    ASSERT_FALSE(part.gameObject().ActiveSelf());
    EXPECT_FALSE(Tweens::IsTweening(part.transform()));
    EXPECT_EQ(Renderer(part).EffectiveColor("_BaseColor"), kCarColor);
    EXPECT_EQ(part.transform().LocalScale(), Vec3(1.0f));
}

// The pulse cut short leaves the root grown while pooled; laying it again resets the scale before the
// corners are converted into the segment's space, so the re-laid segment has its full size.
TEST_F(TailPartTest, ASegmentLaidAgainAfterAPulseCutShortByTheReturnHasItsFullSize) {
    StartPlaying();
    Drive({0, 0, 0.5f});
    TailPart& part = Newest();
    Step(21);
    part.StartEatPump(0.0f);
    Step(2); // one pulse update at frame 22, then the return at frame 23
    ASSERT_FALSE(part.gameObject().ActiveSelf());
    const float grown = part.transform().LocalScale().x;
    EXPECT_GT(grown, 1.3f);
    EXPECT_EQ(Renderer(part).EffectiveColor("_BaseColor"), kCarColor);

    Drive({0, 0, 0.5f}); // the pool's only segment is laid again
    ASSERT_EQ(&Newest(), &part);
    EXPECT_EQ(part.transform().LocalScale(), Vec3(1.0f));
    ExpectNear(MeshOf(part).Vertices()[1], Vec3(0.5f, 0, 1), "front-right", 1);
}

} // namespace
} // namespace trailstest
