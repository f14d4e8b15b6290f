// Curves: Hermite evaluation between keys with tangents scaled by the key interval, clamping outside
// the keys, and reading from data.
#include "engine/render/AnimationCurve.h"

#include "tests/render/RenderAssetsDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine::rendertest {
namespace {

struct Sample {
    float t;
    float expected;
};

// Keys (1, 2, out 4) and (3, 0, in -1), then (4, 10) with flat tangents. Values by hand from
// h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s² with s the fraction of the interval.
TEST(AnimationCurveTest, EvaluatesHermiteSegmentsWithTangentsScaledByTheIntervalAndClampsOutside) {
    AnimationCurve curve({{4, 10, 0, 0}, {1, 2, 0, 4}, {3, 0, -1, 0}}); // out of order on purpose
    const Sample samples[] = {
        {-5.0f, 2.0f},                  // before the first key: its value
        {1.0f, 2.0f},                   // on a key
        {2.0f, 2.25f},                  // s = 0.5, span 2: 0.5·2 + 0.125·4·2 + 0.5·0 + (-0.125)·(-1)·2
        {1.5f, 2.90625f},               // s = 0.25: 0.84375·2 + 0.140625·8 + 0.15625·0 + (-0.046875)·(-2)
        {3.0f, 0.0f},     {3.5f, 5.0f}, // second interval, flat tangents: halfway
        {4.0f, 10.0f},                  // the last key
        {9.0f, 10.0f},                  // after it: its value
    };
    for (const Sample& sample : samples)
        EXPECT_NEAR(curve.Evaluate(sample.t), sample.expected, 1e-5f) << "t = " << sample.t;
}

TEST(AnimationCurveTest, LinearAndEaseInOutCurvesAndDegenerateCurves) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    AnimationCurve single({{0.5f, 7.0f, 3.0f, 3.0f}});
    EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);

    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndTheNewKeyGoesAfterOneOfTheSameTime) {
    AnimationCurve curve({{0, 0, 0, 0}, {2, 2, 0, 0}});
    curve.AddKey({1, 9, 0, 0});
    curve.AddKey({1, 4, 0, 0});
    ASSERT_EQ(curve.Keys().size(), 4u);
    EXPECT_EQ(curve.Keys()[1].value, 9.0f);
    EXPECT_EQ(curve.Keys()[2].value, 4.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 4.0f);
}

using CurveDataTest = RenderAssetsDir;

TEST_F(CurveDataTest, ReadsKeysAsArraysOrObjectsInAnyOrderIgnoringWeights) {
    Write("catalogue.json", R"({"definitions": {"Curves/Rise": "rise.json"}})");
    Write("rise.json", R"({"type": "Curve", "fields": {"keys": [
        {"time": 3, "value": 0, "inTangent": -1, "outTangent": 0, "inWeight": 0.3, "outWeight": 0.3,
         "weightedMode": 0},
        [1, 2, 0, 4]]}})");
    auto op = assets->LoadAssetAsync<AnimationCurve>("Curves/Rise");
    Step();
    ASSERT_TRUE(op.IsDone());
    ASSERT_NE(op.Result(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const std::vector<Keyframe> expected = {{1, 2, 0, 4}, {3, 0, -1, 0}};
    EXPECT_EQ(op.Result()->Keys(), expected);
    EXPECT_NEAR(op.Result()->Evaluate(2.0f), 2.25f, 1e-5f);
}

TEST_F(CurveDataTest, ABadKeyIsOneErrorLineNamingTheFileAndTheCurveHasNoKeys) {
    Write("catalogue.json", R"({"definitions": {"Curves/Bad": "bad.json"}})");
    Write("bad.json", R"({"type": "Curve", "fields": {"keys": [[0, 0], {"time": 1, "valu": 1}]}})");
    auto op = assets->LoadAssetAsync<AnimationCurve>("Curves/Bad");
    Step();
    ASSERT_NE(op.Result(), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("bad.json: field 'keys'"));
    EXPECT_TRUE(op.Result()->Keys().empty());
    EXPECT_EQ(op.Result()->Evaluate(0.5f), 0.0f);
}

} // namespace
} // namespace engine::rendertest
