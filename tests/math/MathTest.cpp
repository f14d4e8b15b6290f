/*
 * Pins down the conventions of the maths library with small tables of worked cases: y is up, z is
 * forward, angles are in degrees and a positive yaw turns forward to the right. Three helpers
 * compare vectors, rotations and angles within a tolerance, so that rounding, a quaternion's sign
 * or a full turn does not fail a test. Closed formulas are checked against quaternions, and Euler
 * angles by going there and back. Degenerate input such as zero vectors, empty ranges and gimbal
 * lock has its own cases, and the text output is compared with fmt.
 */
#include "engine/math/Math.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::math;

namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // The tolerance bounds the distance between the two points, not each component. A NaN makes
    // the comparison false and so fails.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ToText(actual) << " expected " << ToText(expected);
}

// Same rotation, whichever sign the quaternion carries.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    const float angle = Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Angles equal modulo 360.
::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 0.01f) {
    // The difference is wrapped first, so 359.995 and 0 count as 0.005 apart.
    if (std::fabs(DeltaAngle(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << " expected " << expected;
}

} // namespace

// --- Yaw convention ---

TEST(MathYaw, Yaw90TurnsForwardToRightInEveryForm) {
    EXPECT_TRUE(Near(Euler(0.0f, 90.0f, 0.0f) * Forward, Right));
    EXPECT_TRUE(Near(AngleAxis(90.0f, Up) * Forward, Right));
    EXPECT_TRUE(Near(RotateAboutY(Forward, 90.0f), Right));
    EXPECT_TRUE(Near(DirectionFromYaw(90.0f), Right));
    EXPECT_TRUE(Near(DirectionFromYaw(0.0f), Forward));
    EXPECT_FLOAT_EQ(YawOf(Right), 90.0f);
}

TEST(MathYaw, YawOfCoversTheCircleInZeroTo360) {
    struct Case {
        Vec3 direction;
        float yaw;
    };
    // Height is ignored: (0, 5, 2) has yaw 0 and (3, -1, 0) has yaw 90. Straight up and the zero
    // vector have no heading and give 0. The last case lies a hair left of forward: its angle is
    // about -6e-8, and adding 360 to that in float rounds to exactly 360, which is outside the
    // range.
    const std::vector<Case> cases = {
        {{0, 0, 1}, 0.0f},    {{1, 0, 1}, 45.0f},   {{1, 0, 0}, 90.0f},     {{0, 0, -1}, 180.0f},
        {{-1, 0, 0}, 270.0f}, {{-1, 0, 1}, 315.0f}, {{0, 5, 2}, 0.0f},      {{3, -1, 0}, 90.0f},
        {{0, 1, 0}, 0.0f},    {{0, 0, 0}, 0.0f},    {{-1e-9f, 0, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.direction));
        const float yaw = YawOf(c.direction);
        EXPECT_NEAR(yaw, c.yaw, 1e-3f);
        // The tolerance above would let a slightly negative yaw pass, so the range is checked
        // exactly.
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 360.0f);
    }
}

TEST(MathYaw, DirectionFromYawRoundTripsThroughYawOf) {
    // Yaws outside one turn come back wrapped, -30 as 330 and 400 as 40, hence the comparison
    // modulo 360.
    for (float yaw : {0.0f, 10.0f, 90.0f, 179.0f, 181.0f, 270.0f, 359.0f, -30.0f, 400.0f}) {
        SCOPED_TRACE(yaw);
        EXPECT_TRUE(SameAngle(YawOf(DirectionFromYaw(yaw)), yaw));
        EXPECT_NEAR(glm::length(DirectionFromYaw(yaw)), 1.0f, 1e-6f);
    }
}

TEST(MathYaw, RotateAboutYFollowsTheWorldFormula) {
    struct Case {
        Vec3 v;
        float degrees;
        Vec3 expected;
    };
    // The results follow x' = x cos + z sin and z' = z cos - x sin, with y untouched. For (0, 0,
    // 2) by 45 degrees both come to 2 * 0.7071, the square root of 2. 450 degrees acts as 90.
    const std::vector<Case> cases = {
        {{0, 0, 1}, 90.0f, {1, 0, 0}},   {{1, 0, 0}, 90.0f, {0, 0, -1}},
        {{0, 0, 1}, -90.0f, {-1, 0, 0}}, {{1, 0, 0}, 180.0f, {-1, 0, 0}},
        {{0, 2, 1}, 90.0f, {1, 2, 0}},   {{0, 0, 2}, 45.0f, {std::sqrt(2.0f), 0, std::sqrt(2.0f)}},
        {{3, -1, 4}, 0.0f, {3, -1, 4}},  {{0, 0, 1}, 450.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.v) + " by " + std::to_string(c.degrees));
        EXPECT_TRUE(Near(RotateAboutY(c.v, c.degrees), c.expected));
        // The quaternion about world up must agree with the closed formula.
        EXPECT_TRUE(Near(AngleAxis(c.degrees, Up) * c.v, c.expected));
    }
}

// --- Euler angles ---

TEST(MathEuler, AppliesRollThenPitchThenYaw) {
    // The angles are stored as pitch in x, yaw in y and roll in z.
    struct Case {
        Vec3 euler;
        Vec3 v;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        // Positive pitch tips the nose down.
        {{30, 0, 0}, Forward, {0, -0.5f, std::sqrt(3.0f) / 2}},
        // Roll 90 lifts right to up; yaw then leaves it there. Yaw first would send it to -z.
        {{0, 90, 90}, Right, Up},
        // Pitch 90 tips the nose straight down and keeps right; yaw 90 then sends right to -z.
        {{90, 90, 0}, Forward, {0, -1, 0}},
        {{90, 90, 0}, Right, {0, 0, -1}},
        // Roll 90 sends right to up, pitch 90 then sends up to forward, yaw 90 sends forward to right.
        {{90, 90, 90}, Right, Right},
        {{90, 90, 90}, Forward, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.euler) + " on " + ToText(c.v));
        EXPECT_TRUE(Near(Euler(c.euler) * c.v, c.expected));
    }
    const Vec3 e{20, 50, -70};
    // The rightmost factor acts on a vector first, so this product spells out the order roll,
    // pitch, yaw. Three unequal angles make a swapped order show up.
    EXPECT_TRUE(SameRotation(Euler(e), AngleAxis(e.y, Up) * AngleAxis(e.x, Right) * AngleAxis(e.z, Forward)));
}

TEST(MathEuler, ToEulerRoundTripsIntoZeroTo360) {
    // Pitch stays strictly between -90 and 90 here, because beyond that the same rotation comes
    // back as three different angles. Yaw and roll may be negative or exceed a turn: 750 returns
    // as 30.
    const std::vector<Vec3> cases = {
        {0, 0, 0},   {0, 90, 0},     {10, 20, 30},    {-10, -20, -30},   {45, 180, 0},
        {0, -90, 0}, {80, 300, 170}, {89, 45, 10},    {-89.5f, 10, 200}, {0, 359.9f, 0},
        {0, 750, 0}, {5, 0, -1},     {60, -135, 359}, {-45, 0, 180},     {0.001f, 0.001f, 0.001f},
    };
    for (const Vec3& e : cases) {
        SCOPED_TRACE(ToText(e));
        const Vec3 back = ToEuler(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            EXPECT_TRUE(SameAngle(back[i], e[i]));
        }
    }
    EXPECT_TRUE(Near(ToEuler(Euler(-10, -20, -30)), {350, 340, 330}, 0.01f));
    // With zero tolerance, the identity must give exact zeros and not tiny leftovers.
    EXPECT_TRUE(Near(ToEuler(Identity), {0, 0, 0}, 0.0f));
}

TEST(MathEuler, PitchBeyond90ComesBackAsTheSameRotation) {
    // A pitch of 120 equals pitch 60 with yaw and roll both turned by 180, so (120, 0, 0) may
    // return as (60, 180, 180). That is why the rotations are compared and not the angles.
    const std::vector<Vec3> cases = {
        {120, 0, 0}, {180, 30, 0}, {-100, 45, 45}, {270, 10, 10}, {135, 200, 300},
    };
    for (const Vec3& e : cases) {
        SCOPED_TRACE(ToText(e));
        const Vec3 back = ToEuler(Euler(e));
        EXPECT_TRUE(SameRotation(Euler(back), Euler(e)));
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << "pitch " << back.x;
    }
}

TEST(MathEuler, GimbalLockFoldsRollIntoYaw) {
    struct Case {
        Vec3 euler;
        Vec3 expected;
    };
    // At a pitch of 90 the yaw and roll axes fall together, so one combined angle is left. It goes
    // into yaw and roll becomes 0: 30 - 20 = 10 nose down, 30 + 20 = 50 nose up. At 89.999 the
    // pitch is taken as 90, an error of 0.001 degrees that the wider tolerance below allows.
    const std::vector<Case> cases = {
        {{90, 30, 20}, {90, 10, 0}},   // nose down: only yaw - roll survives
        {{-90, 30, 20}, {270, 50, 0}}, // nose up: only yaw + roll survives
        {{90, 0, 0}, {90, 0, 0}},
        {{89.999f, 30, 20}, {90, 10, 0}}, // within the lock band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.euler));
        const Vec3 back = ToEuler(Euler(c.euler));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SameAngle(back[i], c.expected[i], 0.05f)) << "axis " << i;
        EXPECT_TRUE(SameRotation(Euler(back), Euler(c.euler), 0.05f));
    }
}

TEST(MathEuler, NearGimbalRotationsStayAccurate) {
    // The sine of 89.98 degrees is about 6e-8 below 1, roughly one float step, so a pitch taken
    // from the sine alone would be coarse here. The split into yaw and roll is also unstable, so
    // only the resulting rotation is compared.
    for (float pitch : {89.0f, 89.9f, 89.98f, 89.995f, -89.99f, 90.004f}) {
        SCOPED_TRACE(pitch);
        const Quat q = Euler(pitch, 123.0f, -37.0f);
        EXPECT_TRUE(SameRotation(Euler(ToEuler(q)), q, 0.05f));
    }
}

// --- signedAngle and normalise ---

TEST(MathSignedAngle, MeasuresClockwiseTurnsAboutUp) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 to;
        float expected;
    };
    // The sign is that of the cross product's y, and a zero there counts as plus: straight behind
    // is +180 and straight up is +90. The size is the full angle in space, not one flattened to
    // the ground. When the product of the lengths is below 1e-15 the result is 0: 1 * 1e-9 is
    // still measured, while 1 * 1e-16 and 1e-8 * 1e-8 are not.
    const std::vector<Case> cases = {
        {"facing +z, stick right", {0, 0, 1}, {1, 0, 0}, 90.0f},
        {"facing +z, stick left", {0, 0, 1}, {-1, 0, 0}, -90.0f},
        {"facing +z, stick up", {0, 0, 1}, {0, 0, 1}, 0.0f},
        {"facing +z, stick down: zero cross gives +", {0, 0, 1}, {0, 0, -1}, 180.0f},
        {"facing +x, stick up", {1, 0, 0}, {0, 0, 1}, -90.0f},
        {"stick at rest", {0, 0, 1}, {0, 0, 0}, 0.0f},
        {"lengths do not matter", {0, 0, 3}, {2, 0, 2}, 45.0f},
        {"back left", {0, 0, 1}, {-1, 0, -1}, -135.0f},
        {"straight up counts as +", {0, 0, 1}, {0, 1, 0}, 90.0f},
        {"same vector clamps to 0, not NaN", {0.3f, 0, 0.7f}, {0.3f, 0, 0.7f}, 0.0f},
        {"tiny but measurable", {0, 0, 1}, {1e-9f, 0, 0}, 90.0f},
        {"length product below 1e-15", {0, 0, 1}, {1e-16f, 0, 0}, 0.0f},
        {"both tiny", {1e-8f, 0, 0}, {0, 0, 1e-8f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float angle = signedAngle(c.from, c.to);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.expected, 1e-3f);
    }
}

TEST(MathNormalise, ZeroAtOrBelowTheThreshold) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    };
    // The threshold is a length of 1e-5, and the result jumps there: 1.1e-5 gives a full unit
    // vector, 0.9e-5 gives zero. The last case has length 0.7e-5, so it is zero as well.
    const std::vector<Case> cases = {
        {{0, 0, 2}, {0, 0, 1}},         {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0.000011f, 0, 0}, {1, 0, 0}},
        {{0.000009f, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},       {{0, -0.000005f, 0.000005f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.v));
        EXPECT_TRUE(Near(normalise(c.v), c.expected, 1e-5f));
    }
}

// --- Rotations ---

TEST(MathLookRotation, FacesForwardAndKeepsUpUp) {
    const std::vector<Vec3> forwards = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0},
                                        {1, 0, 1}, {0, 0, 5}, {1, 1, 0},  {-2, -1, 3}};
    for (const Vec3& f : forwards) {
        SCOPED_TRACE(ToText(f));
        const Quat q = LookRotation(f);
        EXPECT_TRUE(Near(ForwardOf(q), normalise(f)));
        const Vec3 up = q * Up;
        EXPECT_GT(up.y, 0.0f);
        // A level right axis together with an up that points upwards rules out both a tilt and a
        // view standing on its head.
        EXPECT_NEAR(glm::dot(q * Right, Up), 0.0f, 1e-5f) << "no roll";
    }
    EXPECT_TRUE(SameRotation(LookRotation(Forward), Identity));
    EXPECT_TRUE(SameRotation(LookRotation(Right), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation({1, 0, 1}), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, -1}), Euler(0, 180, 0)));
}

TEST(MathLookRotation, HonoursTheUpHintAndSurvivesDegenerateInput) {
    EXPECT_TRUE(Near(LookRotation(Forward, Right) * Up, Right));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), Identity));
    // Forward along up: still faces forward, whatever the roll.
    EXPECT_TRUE(Near(ForwardOf(LookRotation(Up)), Up));
    // Looking along the up axis, or with a zero hint, leaves the sideways axis undetermined. The
    // facing must still be right, so nothing is asked of the roll.
    EXPECT_TRUE(Near(ForwardOf(LookRotation({0, -3, 0})), {0, -1, 0}));
    EXPECT_TRUE(Near(ForwardOf(LookRotation(Right, {0, 0, 0})), Right));
}

TEST(MathRotation, BlendsTakeTheShortPathAndClampT) {
    const Quat a = Identity;
    const Quat b = -Euler(0, 90, 0); // same rotation as yaw 90, opposite hemisphere
    for (auto blend : {&Nlerp, &Slerp}) {
        // Blending the raw values without flipping one sign would go the long way round and end at
        // yaw -135 instead of 45.
        EXPECT_TRUE(SameRotation(blend(a, b, 0.5f), Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(blend(a, b, 0.0f), a));
        EXPECT_TRUE(SameRotation(blend(a, b, 2.0f), b));
        EXPECT_TRUE(SameRotation(blend(a, b, -1.0f), a));
        EXPECT_NEAR(glm::length(blend(a, b, 0.3f)), 1.0f, 1e-5f);
    }
    // Slerp turns at an even rate, so a quarter of 160 degrees is 40. Nlerp does not, which is why
    // this check is outside the loop.
    EXPECT_TRUE(SameRotation(Slerp(a, Euler(0, 160, 0), 0.25f), Euler(0, 40, 0)));
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(Angle(Identity, Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 90, 0), -Euler(0, 90, 0)), 0.0f, 1e-3f);
    // The cosine of half this angle is about 4e-9 below 1 and rounds to 1 in float, so an
    // arccosine of it would report 0.
    EXPECT_NEAR(Angle(Identity, Euler(0, 0.01f, 0)), 0.01f, 1e-4f) << "small angles stay accurate";
    EXPECT_NEAR(Angle(Identity, Euler(180, 0, 0)), 180.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(AngleAxis(45, {0, 0, 0}), Identity));
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 5, 0}), Euler(0, 90, 0)));
}

TEST(MathRotation, RotateTowardsStopsAtTheTarget) {
    const Quat target = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(Identity, target, 30.0f), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(Identity, target, 500.0f), target));
    // No angle is left here, so a step worked out as a share of the remaining angle would divide
    // by zero.
    EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5.0f), target));
}

// --- Scalars ---

TEST(MathScalar, InterpolationClampsWhereItShould) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 9), 1);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 7), 0) << "empty range";
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0);
    EXPECT_FLOAT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Clamp01(3), 1);
    EXPECT_TRUE(Near(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 2.0f), {2, 4, 6}));
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(MoveTowards(10, 10, 3), 10);
    // The step is measured along the straight line: the distance is 5, so a step of 1 covers a
    // fifth of each component.
    EXPECT_TRUE(Near(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 1), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 7), {3, 0, 4}));
    EXPECT_TRUE(Near(MoveTowards(Vec3{1, 1, 1}, Vec3{1, 1, 1}, 0), {1, 1, 1}));
}

TEST(MathScalar, AnglesWrap) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to +180, so a half turn is positive while 181 becomes -179.
    const std::vector<Case> cases = {
        {0, 90, 90},    {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {0, 181, -179}, {720, 30, 30}, {-90, 90, 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Repeat(360, 360), 0);
    EXPECT_FLOAT_EQ(Repeat(2.5f, 1), 0.5f);
    // In float, -1e-7 + 360 rounds to 360 itself, which would break the rule that the result stays
    // below the length.
    EXPECT_LT(Repeat(-1e-7f, 360), 360.0f) << "rounding must not land on length";
    EXPECT_FLOAT_EQ(Sign(0), 1);
    EXPECT_FLOAT_EQ(Sign(-0.0f), 1);
    EXPECT_FLOAT_EQ(Sign(-2), -1);
}

// --- Text ---

TEST(MathText, PrintsTwoDecimals) {
    EXPECT_EQ(ToText(Vec3{1, 2, 3}), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(ToText(Vec3{-1.5f, 12.345f, 1000.0f}), "(-1.50, 12.35, 1000.00)");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(ToText(Vec3{-0.004f, 0.006f, -0.0f}), "(0.00, 0.01, 0.00)");
    EXPECT_EQ(ToText(Vec2{3.14159f, -2}), "(3.14, -2.00)");
}

// The vector's text takes each value's exact decimal rounded to the nearest hundredth, a half to the
// even one, as fmt's "{:.2f}" writes it: halves, values a hair either side of one, large, huge and not
// finite values.
TEST(MathText, RoundsAsFmtDoes) {
    const auto reference = [](float value) {
        std::string text = fmt::format("{:.2f}", value);
        return text == "-0.00" ? std::string("0.00") : text;
    };
    // 0.125, 0.375, 0.625 and 1.125 are exact in binary and so are true halves: 0.125 goes to 0.12
    // and 0.375 to 0.38. Values such as 1.005 are stored slightly off the half and go to the
    // nearer side.
    const float cases[] = {0.125f,        0.375f,
                           0.625f,        1.125f,
                           2.5f,          0.005f,
                           0.015f,        1.005f,
                           2.675f,        0.045f,
                           19.995f,       99.995f,
                           0.0049f,       1e-30f,
                           123.456f,      16777216.0f,
                           1.5e9f,        9.9e15f,
                           3.0e17f,       3.4e38f,
                           std::nanf(""), std::numeric_limits<float>::infinity()};
    for (float value : cases) {
        // Nine significant digits are enough to tell two floats apart.
        SCOPED_TRACE(fmt::format("{:.9g}", value));
        EXPECT_EQ(ToText(Vec3{value, -value, 0.0f}),
                  fmt::format("({}, {}, {})", reference(value), reference(-value), reference(0.0f)));
    }
    // 2.675 is stored just below the half, so it gives 2.67. Fixed strings keep this check
    // independent of fmt.
    EXPECT_EQ(ToText(Vec3{0.125f, 0.375f, -2.675f}), "(0.12, 0.38, -2.67)");
}
