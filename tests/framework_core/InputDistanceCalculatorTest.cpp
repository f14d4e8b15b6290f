/*
 * Checks that movement is the new position minus the previous one, kept as a signed vector rather
 * than a length, and that each call makes its position the reference for the next.
 */
#include "framework/core/inputs/InputDistanceCalculator.h"

#include <gtest/gtest.h>

using engine::Vec3;
using TolvaneFramework::Core::Inputs::InputDistanceCalculator;

namespace {

TEST(InputDistanceCalculator, FirstMovementWithoutReferenceIsMeasuredFromTheOrigin) {
    InputDistanceCalculator calculator;
    EXPECT_EQ(calculator.Distance(), Vec3(0.0f));
    EXPECT_EQ(calculator.CalculateDistance(Vec3(3, 4, 0)), Vec3(3, 4, 0));
    EXPECT_EQ(calculator.Distance(), Vec3(3, 4, 0));
}

TEST(InputDistanceCalculator, EachMovementIsMeasuredFromThePreviousPosition) {
    InputDistanceCalculator calculator;
    calculator.SetOldPosition(Vec3(10, 10, 0));
    EXPECT_EQ(calculator.CalculateDistance(Vec3(12, 7, 0)), Vec3(2, -3, 0));
    EXPECT_EQ(calculator.CalculateDistance(Vec3(12, 7, 0)), Vec3(0.0f));
    EXPECT_EQ(calculator.CalculateDistance(Vec3(11, 7, 1)), Vec3(-1, 0, 1));
}

TEST(InputDistanceCalculator, SettingTheReferenceClearsTheLastMovement) {
    InputDistanceCalculator calculator;
    calculator.CalculateDistance(Vec3(5, 5, 5));
    // Replaces the reference left by the call above: (2, 1, 1) then gives (1, 0, 0), not (-3, -4,
    // -4).
    calculator.SetOldPosition(Vec3(1, 1, 1));
    EXPECT_EQ(calculator.Distance(), Vec3(0.0f));
    EXPECT_EQ(calculator.CalculateDistance(Vec3(2, 1, 1)), Vec3(1, 0, 0));
}

} // namespace
