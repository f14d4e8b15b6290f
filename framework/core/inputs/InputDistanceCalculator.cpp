/*
 * Turns positions into movements by remembering the last position given.
 */
#include "framework/core/inputs/InputDistanceCalculator.h"

namespace TolvaneFramework::Core::Inputs {

engine::Vec3 InputDistanceCalculator::CalculateDistance(const engine::Vec3& currentPosition) {
    distance_ = currentPosition - _oldPosition;
    // Moves only after the subtraction: from x = 10, a position of 13 gives 3, then 12 gives -1.
    _oldPosition = currentPosition;
    return distance_;
}

void InputDistanceCalculator::SetOldPosition(const engine::Vec3& oldPos) {
    _oldPosition = oldPos;
    distance_ = engine::Vec3(0.0f);
}

} // namespace TolvaneFramework::Core::Inputs
