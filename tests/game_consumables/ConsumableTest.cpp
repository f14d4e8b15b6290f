// The eating cycle of a pick-up and the booster's effect, driven through real trigger contacts.
#include "tests/game_consumables/ConsumablesFixture.h"

namespace consumablestest {
namespace {

using Eating = ConsumablesFixture;

// Follows one meal through its phases: marked on contact, effects one frame later, a swallow of
// 0.3 s, five seconds parked far away, then the return. The step counts build on each other, so an
// added step shifts the timings checked further down.
TEST_F(Eating, TheBoosterLengthensTheTrailShrinksIntoTheEaterAndReturnsWholeFiveSecondsAfterItsSwallow) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car");
    ListenToMeals(car);
    Step();
    EXPECT_FALSE(booster.consumeParticle.Get()->IsEmitting());
    DriveOnto(car);
    Step();
    // Marked and announced in the step whose contact reported it.
    EXPECT_TRUE(booster.IsConsumed());
    EXPECT_EQ(car.meals.count, 1);
    EXPECT_EQ(trace.Count("consume car=Car item=Booster"), 1);
    Step();
    // The effects come one frame after the mark: the trigger shrinks to nothing, the particles
    // start and the trail life grows from 0.5 to 0.6.
    EXPECT_EQ(Sphere(booster).Radius(), 0.0f);
    EXPECT_TRUE(booster.consumeParticle.Get()->IsEmitting());
    EXPECT_FLOAT_EQ(car.spawner->TailPartLifeDuration(), 0.6f);
    EXPECT_EQ(trace.Count("boost car=Car"), 1);
    // The visual goes along with the eater while it shrinks.
    Transform& eater = car.consumer->transform();
    const Vec3 before = VisualOf(booster).Position();
    // Moves the whole car by one unit. The visual has to shift by about as much, with a little
    // slack for its own drift during that step.
    car.root->transform().SetPosition(car.root->transform().Position() + Vec3(1.0f, 0.0f, 0.0f));
    Step();
    EXPECT_NEAR(VisualOf(booster).Position().x - before.x, 1.0f, 0.05f);
    Step(4);
    EXPECT_LT(VisualOf(booster).LossyScale().x, 1.0f);
    EXPECT_GT(glm::distance(VisualOf(booster).Position(), eater.Position()),
              0.1f); // drifts only part of the way

    const int swallowFrames = StepUntil([&] { return IsParked(booster); });
    // Six frames have passed since the mark, 0.1 s of the 0.3 s swallow, so about 12 frames
    // remain.
    EXPECT_NEAR(swallowFrames * kFrame, 0.3f - 6 * kFrame, 2.5f * kFrame);
    EXPECT_EQ(VisualOf(booster).Parent(), &booster.transform());
    EXPECT_EQ(VisualOf(booster).LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(VisualOf(booster).LocalScale(), Vec3(1.0f));
    EXPECT_TRUE(booster.IsConsumed());
    // Without this the car would still overlap the returning booster and eat it again, and the
    // checks for an uneaten booster below would fail.
    car.root->transform().SetPosition(kAway);

    // Five seconds are 300 frames, well below the 1000 at which StepUntil gives up.
    const int parkedFrames = StepUntil([&] { return !IsParked(booster); });
    EXPECT_NEAR(parkedFrames * kFrame, 5.0f, 1.5f * kFrame);
    EXPECT_EQ(booster.transform().Position(), kBoosterPos);
    EXPECT_EQ(Sphere(booster).Radius(), kBoosterRadius);
    EXPECT_FALSE(booster.IsConsumed());
    EXPECT_EQ(VisualOf(booster).LocalScale(), Vec3(1.0f));
    EXPECT_EQ(car.meals.count, 1);
}

TEST_F(Eating, AnEaterThatStaysOnTheSpotEatsTheReturnedBoosterAgainAndEachMealAddsATenthOfASecond) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car");
    ListenToMeals(car);
    Step();
    DriveOnto(car);
    Step();
    StepUntil([&] { return IsParked(booster); });
    StepUntil([&] { return !IsParked(booster); });
    // The first step brings the new contact and the meal, the second the boost: 0.5 + 0.1 + 0.1 =
    // 0.7.
    Step(2);
    EXPECT_EQ(car.meals.count, 2);
    EXPECT_TRUE(booster.IsConsumed());
    EXPECT_FLOAT_EQ(car.spawner->TailPartLifeDuration(), 0.7f);
    EXPECT_EQ(trace.Count("consume"), 2);
}

TEST_F(Eating, ABoosterEatenByACarWithoutATrailIsStillEatenHiddenAndRestored) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car", false);
    ListenToMeals(car);
    Step();
    DriveOnto(car);
    Step();
    EXPECT_EQ(car.meals.count, 1);
    // A swallow takes about 18 frames. StepUntil returns its limit of 1000 if the booster is never
    // parked, so this bound also proves that it was.
    EXPECT_TRUE(StepUntil([&] { return IsParked(booster); }) < 30);
    car.root->transform().SetPosition(kAway);
    StepUntil([&] { return !IsParked(booster); });
    EXPECT_EQ(booster.transform().Position(), kBoosterPos);
    EXPECT_FALSE(booster.IsConsumed());
    // The missing trail is only logged as information. The boost is skipped, and the rest of the
    // cycle runs as usual.
    EXPECT_TRUE(log.Contains("no TailSpawner below the parent of consumer 'Eater'", LogLevel::Info));
    EXPECT_EQ(trace.Count("boost"), 0);
}

TEST_F(Eating, OfTwoConsumersReachingTheBoosterInOnePhysicsStepOnlyTheFirstEatsIt) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& first = MakeCar("First");
    Car& second = MakeCar("Second");
    ListenToMeals(first);
    ListenToMeals(second);
    Step();
    DriveOnto(first);
    DriveOnto(second);
    // Both overlaps begin in the first step, and the second lets the boost arrive. The loser keeps
    // the starting trail life of 0.5.
    Step(2);
    EXPECT_EQ(first.meals.count, 1);
    EXPECT_EQ(second.meals.count, 0);
    EXPECT_EQ(trace.Count("consume"), 1);
    EXPECT_EQ(trace.Count("consume car=First"), 1);
    EXPECT_FLOAT_EQ(first.spawner->TailPartLifeDuration(), 0.6f);
    EXPECT_FLOAT_EQ(second.spawner->TailPartLifeDuration(), 0.5f);
    EXPECT_TRUE(booster.IsConsumed());
}

TEST_F(Eating, APickupReportedWhileBeingSwallowedOrParkedIsIgnoredAndKeepsItsReturnTime) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& eater = MakeCar("Eater");
    Car& other = MakeCar("Other");
    ListenToMeals(other);
    Step();
    DriveOnto(eater);
    Step(3);
    // Raised by hand, because a booster with a trigger radius of 0 would not report this contact
    // through physics.
    other.detector->OnObjectDetected.Invoke(&booster); // mid-swallow
    StepUntil([&] { return IsParked(booster); });
    eater.root->transform().SetPosition(kAway);
    Step(60);
    other.detector->OnObjectDetected.Invoke(&booster); // parked
    const int rest = StepUntil([&] { return !IsParked(booster); });
    // The second report comes one second into the wait. Had it restarted the timer, the sum would
    // be about 360 frames instead of 300.
    EXPECT_NEAR((60 + rest) * kFrame, 5.0f, 1.5f * kFrame);
    EXPECT_EQ(other.meals.count, 0);
    EXPECT_EQ(trace.Count("consume"), 1);
    EXPECT_FLOAT_EQ(other.spawner->TailPartLifeDuration(), 0.5f);
    EXPECT_FLOAT_EQ(eater.spawner->TailPartLifeDuration(), 0.6f);
}

TEST_F(Eating, ABoosterSwitchedOffWhileBeingSwallowedIsWholeAtItsFirstPlaceAndCanBeEatenAgain) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car");
    ListenToMeals(car);
    Step();
    DriveOnto(car);
    Step(4);
    booster.gameObject().SetActive(false);
    // No step lies between switching off and these checks, so mark, place, radius and visual are
    // restored within the SetActive call.
    EXPECT_FALSE(booster.IsConsumed());
    EXPECT_EQ(booster.transform().Position(), kBoosterPos);
    EXPECT_EQ(Sphere(booster).Radius(), kBoosterRadius);
    EXPECT_EQ(VisualOf(booster).Parent(), &booster.transform());
    EXPECT_EQ(VisualOf(booster).LocalScale(), Vec3(1.0f));
    booster.gameObject().SetActive(true);
    // The car has not moved, so the restored booster touches it again and gives a second meal.
    Step(2);
    EXPECT_EQ(car.meals.count, 2);
    EXPECT_TRUE(booster.IsConsumed());
}

// The car that is eating goes away mid-swallow: the visual, which only follows it, stays with the
// booster and comes back whole with it.
TEST_F(Eating, AnEaterDestroyedDuringTheSwallowLeavesTheVisualToComeBackWithTheBooster) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car");
    Step();
    DriveOnto(car);
    Step(4);
    ASSERT_TRUE(booster.IsConsumed());
    // Three frames after the mark, so most of the swallow still has to run without its eater.
    world.Destroy(*car.root);
    StepUntil([&] { return IsParked(booster); });
    StepUntil([&] { return !IsParked(booster); });
    // The visual is held by a weak handle, so it must be known to be alive before VisualOf
    // dereferences it.
    ASSERT_TRUE(booster.visual);
    EXPECT_EQ(VisualOf(booster).Parent(), &booster.transform());
    EXPECT_EQ(VisualOf(booster).LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(VisualOf(booster).LocalScale(), Vec3(1.0f));
    EXPECT_EQ(booster.transform().Position(), kBoosterPos);
    EXPECT_FALSE(booster.IsConsumed());
}

TEST_F(Eating, ASceneUnloadedWhileTheVisualSitsInTheEaterWindsDownWithoutLeftovers) {
    LifeTimeIncreaser& booster = MakeBooster();
    Car& car = MakeCar("Car");
    Step();
    DriveOnto(car);
    Step(4);
    ASSERT_TRUE(booster.IsConsumed());
    // Copied beforehand because the booster goes away with its scene. The weak copy can still be
    // asked afterwards and must then be empty.
    const Weak<GameObject> visual = booster.visual;
    world.UnloadScene(scene);
    Step();
    // The swallow was still in progress at the unload, so a count of zero shows that its routine
    // ended with the scene.
    EXPECT_EQ(world.RoutineCount(), 0u);
    EXPECT_FALSE(visual);
}

} // namespace
} // namespace consumablestest
