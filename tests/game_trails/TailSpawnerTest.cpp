// The trail spawner: laying by distance while in play, the pool, the car's death, the booster's
// longer stand, and a broken template.
#include "engine/core/Object.h"
#include "tests/game_trails/TrailsFixture.h"

#include <set>
#include <vector>

namespace trailstest {
namespace {

using TailSpawnerTest = TrailsFixture;

// With the defaults a segment is out for 24 frames of 1/8 s: laid, 9 rise passes, 4 standing, 9 fall
// passes and the return in the 24th.
constexpr std::size_t kSegmentsOutAtOnce = 24;

TEST_F(TailSpawnerTest, SegmentsAreReusedFirstReturnedFirstAndThePoolStopsGrowingOnceTheTrailIsFull) {
    StartPlaying();
    Drive({0, 0, 0.5f}); // one segment every frame
    TailPart* first = &Newest();
    Drive({0, 0, 0.5f}, 23);
    // The first segment went back in frame 23, after that frame's segment was laid.
    ASSERT_EQ(spawner->PooledParts().size(), 1u);
    EXPECT_EQ(spawner->PooledParts()[0].Get(), first);
    EXPECT_EQ(spawner->ActiveParts().size(), kSegmentsOutAtOnce - 1);
    Drive({0, 0, 0.5f});
    EXPECT_EQ(&Newest(), first);

    const std::uint32_t objects = Object::LiveCount();
    Drive({0, 0, 0.5f}, 40);
    EXPECT_EQ(Object::LiveCount(), objects);
    std::set<TailPart*> all;
    for (const auto& part : spawner->ActiveParts())
        all.insert(part.Get());
    for (const auto& part : spawner->PooledParts())
        all.insert(part.Get());
    EXPECT_EQ(all.size(), kSegmentsOutAtOnce);
    EXPECT_EQ(spawner->ActiveParts().size() + spawner->PooledParts().size(), kSegmentsOutAtOnce);
    // Newest first: each segment lies ahead of the one after it.
    for (std::size_t i = 0; i + 1 < spawner->ActiveParts().size(); ++i)
        EXPECT_GT(spawner->ActiveParts()[i]->transform().Position().z,
                  spawner->ActiveParts()[i + 1]->transform().Position().z);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Copies made while the match waits to begin, one a frame: the first segments laid are those, lit in
// the car's colour, and no copy is made in play until they have all been laid.
TEST_F(TailSpawnerTest, SegmentsMadeBeforePlayAreLaidFirstInTheCarsColour) {
    MakeCar();
    Step(5); // the template arrives in the first frame: a spare in each of the five
    const std::uint32_t objects = Object::LiveCount();
    Step();
    const std::uint32_t perCopy = Object::LiveCount() - objects;
    ASSERT_GT(perCopy, 0u);
    Announce(GameplayStates::InGame);
    Step();
    const std::uint32_t inPlay = Object::LiveCount();
    EXPECT_EQ(inPlay, objects + perCopy); // none made once play began

    std::set<TailPart*> laid;
    for (int i = 0; i < 6; ++i) {
        Drive({0, 0, 0.5f});
        laid.insert(&Newest());
        EXPECT_TRUE(Newest().gameObject().ActiveSelf());
        EXPECT_EQ(Renderer(Newest()).EffectiveColor("_BaseColor"), kCarColor) << i;
    }
    EXPECT_EQ(laid.size(), 6u);
    EXPECT_EQ(Object::LiveCount(), inPlay); // all six were spares
    Drive({0, 0, 0.5f});
    EXPECT_GT(Object::LiveCount(), inPlay); // the seventh is a new copy: the spares ran out
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TailSpawnerTest, SegmentsAreLaidByDistanceFromThePointTakenWhenPlayBegan) {
    MakeCar();
    Step();
    Announce(GameplayStates::InGame);
    // In the frame the state arrives the routine has not resumed yet: the car's jump is not laid,
    // and the start point is taken where the car stands after it.
    Drive({0, 0, 5.0f});
    EXPECT_TRUE(spawner->ActiveParts().empty());
    Step(40); // standing still lays nothing, however long
    EXPECT_TRUE(spawner->ActiveParts().empty());
    Drive({0, 0, 0.3f}); // 0.09 square units: not yet
    EXPECT_TRUE(spawner->ActiveParts().empty());
    Drive({0, 0, 0.02f}); // 0.1024 square units from the start point
    ASSERT_EQ(spawner->ActiveParts().size(), 1u);
    EXPECT_NEAR(Newest().transform().Position().z, 5.32f, 1e-4f);
}

TEST_F(TailSpawnerTest, LayingStopsOutsidePlayAndAfterTheCarsDeathWhileLaidSegmentsRunTheirCourse) {
    StartPlaying();
    Drive({0, 0, 0.5f}, 3);
    Announce(GameplayStates::Win);
    Drive({0, 0, 0.5f}, 2);
    EXPECT_FALSE(spawner->IsActive());
    EXPECT_EQ(spawner->ActiveParts().size(), 3u);

    Announce(GameplayStates::InGame);
    Drive({0, 0, 0.5f});
    EXPECT_EQ(spawner->ActiveParts().size(), 4u);

    std::vector<TailPart*> newestFirst;
    for (const auto& part : spawner->ActiveParts())
        newestFirst.push_back(part.Get());
    trigger->OnDeath.Invoke(false);
    EXPECT_FALSE(spawner->IsActive());
    Drive({0, 0, 0.5f}, 30); // the state stays InGame, but nothing more is laid
    EXPECT_TRUE(spawner->ActiveParts().empty());
    // The pool holds them in the order they came back, oldest first.
    ASSERT_EQ(spawner->PooledParts().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(spawner->PooledParts()[i].Get(), newestFirst[3 - i]) << i;
        EXPECT_FALSE(spawner->PooledParts()[i]->gameObject().ActiveSelf());
    }
    // Play announced once more: laying resumes with the segment that came back first.
    Announce(GameplayStates::InGame);
    Drive({0, 0, 0.5f});
    ASSERT_EQ(spawner->ActiveParts().size(), 1u);
    EXPECT_EQ(&Newest(), newestFirst[3]);
    EXPECT_EQ(spawner->PooledParts().size(), 3u);
}

TEST_F(TailSpawnerTest, ASpawnerThatMissedTheStartOfPlayWaitsForTheNextOne) {
    Announce(GameplayStates::InGame);
    MakeCar();
    Drive({0, 0, 0.5f}, 5);
    EXPECT_TRUE(spawner->ActiveParts().empty());
    Announce(GameplayStates::InGame);
    Step();
    Drive({0, 0, 0.5f});
    EXPECT_EQ(spawner->ActiveParts().size(), 1u);
}

TEST_F(TailSpawnerTest, ABoosterLengthensTheStandOfSegmentsStillRisingButNotOfThoseStanding) {
    StartPlaying();
    Drive({0, 0, 0.5f}); // A at frame 0: stands from frame 10 to 14
    TailPart* a = &Newest();
    Step(8);
    Drive({0, 0, 0.5f}); // B at frame 9: rises until frame 19
    TailPart* b = &Newest();
    Step(2); // frame 11: A stands, B rises
    spawner->IncreasePartDuration(0.1f);
    spawner->IncreasePartDuration(0.1f);
    EXPECT_NEAR(spawner->TailPartLifeDuration(), 0.7f, 1e-6f);

    Step(11); // frame 22
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    Step(); // frame 23: A's usual end
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    // B stands 0.7 s (6 frames rounded up) instead of 0.5 s (4 frames): back at 9 + 23 + 2.
    Step(10); // frame 33
    EXPECT_TRUE(b->gameObject().ActiveSelf());
    Step(); // frame 34
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(spawner->PooledParts().size(), 2u);
}

// With no segment to be had (the pooled one destroyed from outside, the template gone), the start
// point stays at the last segment laid, so the next segment laid reaches over the whole gap.
TEST_F(TailSpawnerTest, AFailedLayKeepsTheStartPointSoTheNextSegmentFillsTheGap) {
    StartPlaying();
    Drive({0, 0, 0.5f});
    TailPart* first = &Newest();
    Step(3);
    Drive({0, 0, 0.5f});
    TailPart* second = &Newest();
    const Vec3 lastLaidAt = spawner->transform().Position();
    while (spawner->PooledParts().empty())
        Step();
    ASSERT_EQ(spawner->PooledParts()[0].Get(), first);
    world->Destroy(first->gameObject());
    for (GameObject* root : world->TemplateStore().Roots())
        world->Destroy(*root);
    Step();

    Drive({0, 0, 0.5f}); // nothing to lay
    EXPECT_EQ(spawner->ActiveParts().size(), 1u);
    while (spawner->PooledParts().empty())
        Step();
    ASSERT_EQ(spawner->PooledParts()[0].Get(), second);
    Drive({0, 0, 0.01f}); // a hair since the failed lay, a long way since the last segment
    ASSERT_EQ(spawner->ActiveParts().size(), 1u);
    EXPECT_EQ(&Newest(), second);
    EXPECT_NEAR(second->transform().Position().z, lastLaidAt.z + 0.51f, 1e-4f);
}

TEST_F(TailSpawnerTest, AMissingOrBrokenTemplateIsOneErrorLineAndLaysNothing) {
    struct Case {
        const char* key;
        const char* file; // written to templates/Broken.json when set
        const char* message;
    };
    const Case cases[] = {
        {"", nullptr, "TailSpawner on 'Spawner': no segment template is set (_part); it lays no trail"},
        {"Trails/Broken",
         R"({"objects": [{"name": "NotATailPart", "components": [{"type": "MeshFilter"}]}]})",
         "the segment template 'Trails/Broken' has no TailPart on its root"},
    };
    Write("catalogue.json", R"({"templates": {"Trails/TailPart": "templates/TailPart.json",
        "Trails/Broken": "templates/Broken.json"},
        "definitions": {"Curves/Linear": "linear.json", "Materials/Trail": "trail.json"}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        if (c.file) Write("templates/Broken.json", c.file);
        MakeCar(c.key);
        Step();
        Announce(GameplayStates::InGame);
        Step();
        Drive({0, 0, 0.5f}, 3);
        EXPECT_TRUE(spawner->ActiveParts().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.message));
        world->Destroy(*car);
        Step();
    }
}

TEST_F(TailSpawnerTest, ATemplateLackingItsCurvesOrCollidersIsReportedAndStillLays) {
    Write("templates/TailPart.json", R"({"objects": [
        {"id": 1, "name": "TailPart", "components": [{"type": "TailPart", "fields": {
            "tailVisual": {"ref": 2, "component": "Transform"}}}]},
        {"id": 2, "name": "tailVisual", "parent": 1, "components": [{"type": "MeshFilter"}]}]})");
    StartPlaying();
    EXPECT_TRUE(log.Contains("TailPart template 'Trails/TailPart': tailVisual has no MeshCollider"));
    EXPECT_TRUE(log.Contains("tailVisual has no MeshRenderer"));
    EXPECT_TRUE(log.Contains("moveUpCurve is not set"));
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    Drive({0, 0, 0.5f});
    ASSERT_EQ(spawner->ActiveParts().size(), 1u);
    TailPart& part = Newest();
    Step(9);
    EXPECT_EQ(Visual(part).LocalScale(), Vec3(0.2f, 0.9f, 1.0f)); // no curve: no progress until the end
    Step(14);
    EXPECT_EQ(spawner->PooledParts().size(), 1u);
}

} // namespace
} // namespace trailstest
