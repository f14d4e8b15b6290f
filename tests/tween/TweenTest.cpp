/*
 * Checks tweens by stepping a World in fixed frames and comparing scales, progress and callback
 * counts with values worked out by hand. The curve functions are tested first on their own, with
 * no World. The fixture tests then start tweens through the Tweens functions, which find the
 * current manager without being handed it, so the rig's manager has to exist before a tween
 * starts. Time moves just when a test steps the World, and a Tween handle is then asked whether
 * its tween still runs. The last test has no rig and covers starting a tween when no manager is
 * left.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 64.0f; // exact in binary, so frame counts land on exact times

class Tweening : public ::testing::Test {
protected:
    Tweening() { world.CreateScene("main"); }

    // Rounds to whole frames, so Run(0.25f) is 16 steps and Run(1.0f - kFrame) is 63, one short of
    // a second. A length that is no multiple of 1/64 would stop slightly off the time asked for.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    Transform& NewTransform(const char* name = "cube") { return world.CreateGameObject(name).transform(); }

    // The rig comes first because the two references below are taken from it, and members are
    // initialised in the order they are declared. The constructor body then already has a World to
    // put its scene in.
    testrig::Rig rig{{.tweens = true}};
    World& world = rig.World();
    TweenManager& tweens = rig.Tweens();
};

void ExpectScale(const Transform& t, float expected) {
    EXPECT_FLOAT_EQ(t.LocalScale().x, expected);
    EXPECT_FLOAT_EQ(t.LocalScale().y, expected);
    EXPECT_FLOAT_EQ(t.LocalScale().z, expected);
}

// The ends are compared exactly, not within a tolerance, since a tween must land on its target
// without a rounding error. An input of 2 has to be held at 1, as when a frame overshoots the end.
// The middle values follow from the squares: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad
// at 0.25 is 2 * 0.25 * 0.25 = 0.125.
TEST(Easing, EveryCurveRunsFromExactlyZeroToExactlyOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
}

TEST(Easing, PunchSwingsVibratoTimesAndRestsAtBothEnds) {
    for (int vibrato : {1, 5, 10}) {
        SCOPED_TRACE(vibrato);
        EXPECT_EQ(PunchOffset(0.0f, vibrato, 1.0f), 0.0f);
        EXPECT_EQ(PunchOffset(1.0f, vibrato, 1.0f), 0.0f);
        int outwardPeaks = 0;
        float previous = 0.0f, beforePrevious = 0.0f;
        for (int i = 1; i <= 4000; ++i) {
            const float offset = PunchOffset(static_cast<float>(i) / 4000.0f, vibrato, 1.0f);
            // A peak is counted one sample late, when the value after it is no higher. The strict
            // rise before it makes a flat top of two equal samples count once, and the test
            // against 0 leaves out turning points on the far side of the start. With 4000 samples
            // even a vibrato of 10 has 400 for each outward peak.
            if (previous > 0.0f && previous > beforePrevious && previous >= offset) ++outwardPeaks;
            beforePrevious = previous;
            previous = offset;
        }
        EXPECT_EQ(outwardPeaks, vibrato);
    }
    EXPECT_GT(PunchOffset(0.05f, 5, 1.0f), 0.9f); // the first swing goes nearly the whole punch out
}

// Halfway through, the curve stands at 0.75, so the scale is 1 + 2 * 0.75 = 2.5, where a linear
// tween would show 2. The last half second runs past the end to prove that completion is reported
// once.
TEST_F(Tweening, ScaleToUsesOutQuadByDefaultAndEndsExactlyOnTarget) {
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween = Tweens::ScaleTo(t, Vec3(3.0f), 1.0f).OnComplete([&] { ++completions; });
    Run(0.5f);
    ExpectScale(t, 1.0f + 2.0f * 0.75f);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_TRUE(Tweens::IsTweening(t));
    Run(0.5f);
    ExpectScale(t, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_FALSE(Tweens::IsTweening(t));
    Run(0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, FollowsScaledGameTime) {
    Transform& t = NewTransform();
    Tweens::ScaleTo(t, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
    // At half speed 64 frames of real stepping give the tween 0.5 s of its 1 s, hence 1.5 on the
    // way from 1 to 2.
    Time::SetTimeScale(0.5f);
    Run(1.0f);
    ExpectScale(t, 1.5f);
    Time::SetTimeScale(1.0f);
}

TEST_F(Tweening, DelayHoldsStillThenTakesTheStartValueFoundWhenItEnds) {
    Transform& t = NewTransform();
    int updates = 0;
    Tween tween = Tweens::ScaleTo(t, Vec3(0.0f), 0.5f).SetDelay(2.0f).SetEase(Ease::Linear).OnUpdate([&] {
        ++updates;
    });
    Run(1.0f);
    t.SetLocalScale(Vec3(4.0f)); // changed while the delay runs: the tween starts from here
    Run(1.0f - kFrame);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_EQ(tween.DirectionalProgress(), 0.0f);
    ExpectScale(t, 4.0f);
    // The frames so far add up to 127, one short of the 2 s delay. The first of these 17 ends the
    // delay and the other 16 play half of the tween, so 4 has come down to 2. A start value taken
    // at creation, 1, would give 0.5 here.
    Run(kFrame + 0.25f);
    ExpectScale(t, 2.0f);
    Run(0.25f);
    ExpectScale(t, 0.0f);
    EXPECT_FALSE(tween.IsRunning());
}

// The trail pulse: grow for one duration, shrink back for one, brightness following the progress.
TEST_F(Tweening, YoyoPulseGrowsAndShrinksBackWithDirectionalProgress) {
    Transform& t = NewTransform();
    t.SetLocalScale(Vec3(1.2f));
    std::vector<float> progress;
    Tween pulse = Tweens::ScaleTo(t, Vec3(1.2f + 0.35f), 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo);
    // The callback reads the handle through a reference, so it is attached in a statement of its
    // own, after pulse holds the tween.
    pulse.OnUpdate([&] { progress.push_back(pulse.DirectionalProgress()); });
    Run(0.25f - kFrame);
    EXPECT_TRUE(progress.empty());
    Run(kFrame + 0.25f);
    ExpectScale(t, 1.55f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(progress.back(), 0.5f);
    ExpectScale(t, 1.2f + 0.35f * 0.75f); // out-quad run backwards
    Run(0.125f);
    ExpectScale(t, 1.2f);
    EXPECT_FALSE(pulse.IsRunning());
    // The 33 updates are one at the end of the delay, 16 growing and 16 shrinking. The top,
    // progress 1, is therefore at index 16, which is where the rising and falling checks below
    // divide.
    ASSERT_EQ(progress.size(), 33u); // the first update comes the moment the delay ends, at 0
    for (std::size_t i = 1; i <= 16; ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    for (std::size_t i = 17; i < progress.size(); ++i)
        EXPECT_LT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 0.0f);
}

// One loop setting and its expected outcome. The scale goes from 1 to 2, so a yoyo ends back at 1
// after an even number of plays and at 2 after an odd one, while a restart ends at 2.
struct LoopCase {
    int loops;
    LoopType type;
    int plays; // loops actually played
    float endScale;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages, so it has to stay in the namespace of LoopCase.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart");
}

class LoopEnds : public Tweening, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopEnds, FiniteLoopsEndAfterEveryLoopOnTheRightSide) {
    const LoopCase c = GetParam();
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween =
        Tweens::ScaleTo(t, Vec3(2.0f), 0.25f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    // Stops one frame before the expected end, so that a loop too few and a loop too many both
    // fail: three plays are 48 frames, with the tween still running after 47 and over after the
    // next.
    Run(0.25f * static_cast<float>(c.plays) - kFrame);
    EXPECT_TRUE(tween.IsRunning());
    Run(kFrame);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(completions, 1);
    ExpectScale(t, c.endScale);
}

// GoogleTest allows just letters, digits and underscores in these names and wants them unique. A
// negative loop count would put a minus sign in the name, and two cases with the same count and
// type would clash.
std::string LoopName(const ::testing::TestParamInfo<LoopCase>& info) {
    return std::to_string(info.param.loops) + (info.param.type == LoopType::Yoyo ? "Yoyo" : "Restart");
}

// The last case sets 0 loops and expects one play, ending on the target.
INSTANTIATE_TEST_SUITE_P(Tweening, LoopEnds,
                         ::testing::Values(LoopCase{2, LoopType::Yoyo, 2, 1.0f},
                                           LoopCase{3, LoopType::Yoyo, 3, 2.0f},
                                           LoopCase{2, LoopType::Restart, 2, 2.0f},
                                           LoopCase{0, LoopType::Yoyo, 1, 2.0f}),
                         LoopName);

TEST_F(Tweening, RestartLoopPlaysFromTheStartAgain) {
    Transform& t = NewTransform();
    Tweens::ScaleTo(t, Vec3(2.0f), 0.25f).SetLoops(2, LoopType::Restart).SetEase(Ease::Linear);
    Run(0.25f + 0.125f);
    ExpectScale(t, 1.5f);
}

TEST_F(Tweening, EndlessLoopsRunUntilKilledAndCompleteWithTheirCurrentLoop) {
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween =
        Tweens::ScaleTo(t, Vec3(2.0f), 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Forty loops of 0.25 s are done after 10 s, an even number, so the one under way is heading
    // for 2 and completing it must give 2, not 1.
    Run(10.0f + 0.125f); // in a forward loop
    EXPECT_TRUE(tween.IsRunning());
    tween.Kill(true);
    ExpectScale(t, 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(Tweening, KillWithoutCompletingLeavesTheValueWhereItStoodAndCallsNothing) {
    Transform& t = NewTransform();
    int calls = 0;
    Tween tween = Tweens::ScaleTo(t, Vec3(3.0f), 1.0f).SetEase(Ease::Linear);
    // Updates add 1 and completion adds 100 to the same counter, so the single comparison after
    // the kill catches either callback being made.
    tween.OnUpdate([&] { ++calls; }).OnComplete([&] { calls += 100; });
    Run(0.5f);
    const int updatesSoFar = calls;
    tween.Kill();
    Run(1.0f);
    ExpectScale(t, 2.0f);
    EXPECT_EQ(calls, updatesSoFar);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_FALSE(Tweens::IsTweening(t));
    tween.Kill(); // a second kill does nothing
}

TEST_F(Tweening, KillWithCompleteJumpsToTheEndEvenDuringTheDelay) {
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween = Tweens::ScaleTo(t, Vec3(0.0f), 0.35f).SetDelay(2.0f).OnComplete([&] { ++completions; });
    Run(0.5f);
    // The kill comes 0.5 s into a 2 s delay, before the tween has moved the scale at all, yet it
    // must still apply the end value and report completion.
    tween.Kill(true);
    ExpectScale(t, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(Tweening, KillingATargetEndsEveryTweenOfItAndSparesOthers) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    Tween first = Tweens::ScaleTo(a, Vec3(2.0f), 1.0f);
    Tween delayed = Tweens::PunchScale(a, Vec3(0.5f), 1.0f).SetDelay(3.0f);
    Tween other = Tweens::ScaleTo(b, Vec3(2.0f), 1.0f);
    Run(0.25f);
    // The count includes the punch that is still waiting out its delay. The 4 s run afterwards
    // covers that 3 s delay and the 1 s punch, so a punch that survived would have time to move
    // the scale away from the held value.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(delayed.IsRunning());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(Tweens::IsTweening(b));
    const Vec3 held = a.LocalScale();
    Run(4.0f);
    EXPECT_EQ(a.LocalScale(), held);
    EXPECT_EQ(Tweens::Kill(a), 0);
}

struct PunchCase {
    float elasticity;
    bool swingsPastStart;
};

void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << "elasticity " << c.elasticity;
}

class Punch : public Tweening, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(Punch, SwingsOutAndReturnsExactlyToTheStart) {
    Transform& t = NewTransform();
    t.SetLocalScale(Vec3(2.0f));
    Tween punch = Tweens::PunchScale(t, Vec3(1.0f), 1.0f, 5, GetParam().elasticity);
    float highest = 2.0f, lowest = 2.0f;
    // Steps frame by frame, not through Run, to catch the extremes between start and end. After 63
    // frames the punch must still run, and the 64th completes its 1 s and puts the scale back. The
    // upper bound of 3 is the start, 2, plus the whole punch of 1.
    for (int i = 0; i < 63; ++i) {
        world.Step(kFrame);
        highest = std::max(highest, t.LocalScale().x);
        lowest = std::min(lowest, t.LocalScale().x);
        EXPECT_TRUE(punch.IsRunning());
    }
    world.Step(kFrame);
    EXPECT_FALSE(punch.IsRunning());
    ExpectScale(t, 2.0f);
    EXPECT_GT(highest, 2.8f);
    EXPECT_LE(highest, 3.0f);
    if (GetParam().swingsPastStart)
        EXPECT_LT(lowest, 1.5f);
    else
        EXPECT_GE(lowest, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Tweening, Punch, ::testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}),
                         [](const ::testing::TestParamInfo<PunchCase>& info) {
                             return info.param.swingsPastStart ? std::string("Elastic")
                                                               : std::string("Stiff");
                         });

TEST_F(Tweening, FloatTweenHandsOverEveryValueAndEndsOnTheLast) {
    std::vector<float> values;
    Tween tween =
        Tweens::Float(10.0f, 20.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(values.back(), 15.0f);
    EXPECT_FLOAT_EQ(tween.DirectionalProgress(), 0.5f);
    Run(0.25f);
    EXPECT_EQ(values.back(), 20.0f);
    // With no delay the first value comes after one frame of progress, so 0.5 s gives 32 values
    // and the starting 10 is not among them.
    EXPECT_EQ(values.size(), 32u);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(Tweening, DestroyedTargetEndsItsTweenSilently) {
    Transform& t = NewTransform();
    GameObject& owner = world.CreateGameObject("owner");
    int calls = 0;
    Tween scale =
        Tweens::ScaleTo(t, Vec3(0.0f), 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // A float tween has no object of its own to follow, so SetTarget ties its life to the owner.
    Tween value = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetTarget(owner);
    Run(0.25f);
    world.Destroy(t.gameObject());
    world.Destroy(owner);
    // The callback count is taken after this step because the tweens may still update in the frame
    // that carries out the destruction. From here on t and owner must not be used.
    world.Step(kFrame); // destruction lands at the end of this frame
    const int callsBefore = calls;
    Run(1.0f);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_FALSE(scale.IsRunning());
    EXPECT_FALSE(value.IsRunning());
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(Tweening, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Transform& t = NewTransform();
    Tween old = Tweens::ScaleTo(t, Vec3(2.0f), 0.25f);
    Run(0.25f);
    Tween fresh = Tweens::ScaleTo(t, Vec3(1.0f), 1.0f);
    // Makes sure the slot really was reused, without which the rest would prove nothing. The old
    // handle then has to be told apart from the new tween by more than its slot.
    EXPECT_EQ(fresh.Id().slot, old.Id().slot);
    EXPECT_FALSE(old.IsRunning());
    old.Kill();
    EXPECT_TRUE(fresh.IsRunning());
}

TEST_F(Tweening, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
    Transform& t = NewTransform();
    // Declared before it is assigned because the callback below captures it by reference and kills
    // the tween from inside its own update.
    Tween self;
    self = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) {
        if (v > 0.2f) self.Kill();
    });
    Tween chained;
    Tweens::ScaleTo(t, Vec3(2.0f), 0.25f).OnComplete([&] {
        chained = Tweens::ScaleTo(t, Vec3(1.0f), 0.25f);
    });
    // The first scale tween takes 16 of these 32 frames, which leaves the chained one exactly 16
    // for its own 0.25 s. It must therefore start moving no later than the frame after the
    // completion that created it.
    Run(0.5f);
    EXPECT_FALSE(self.IsRunning());
    ExpectScale(t, 1.0f);
    EXPECT_FALSE(chained.IsRunning());
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST(TweensWithoutManager, StartingLogsAnErrorAndGivesAHandleThatIsNotRunning) {
    World world;
    world.CreateScene("main");
    Transform& t = world.CreateGameObject("cube").transform();
    {
        TweenManager gone; // a manager that has ended leaves its World
        world.AddService(gone);
        EXPECT_EQ(TweenManager::CurrentOrNull(), &gone);
    }
    // An assertion that ends the test, since the checks below mean something just when no manager
    // is current.
    ASSERT_EQ(TweenManager::CurrentOrNull(), nullptr);
    LogCapture log;
    // SetDelay is chained onto a handle with no tween behind it, so settings on such a handle have
    // to be harmless too.
    Tween tween = Tweens::ScaleTo(t, Vec3(2.0f), 1.0f).SetDelay(1.0f);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_TRUE(log.Contains("no tween manager for ScaleTo on 'cube'"));
    EXPECT_FALSE(Tweens::IsTweening(t));
}

} // namespace
