#pragma once
// Turns a sequence of pointer positions into frame-to-frame movements.
#include "engine/math/Math.h"

namespace TolvaneFramework::Core::Inputs {

class InputDistanceCalculator {
public:
    // The last movement computed.
    const engine::Vec3& Distance() const { return distance_; }

    // The movement from the previous position to currentPosition, which becomes the new reference.
    engine::Vec3 CalculateDistance(const engine::Vec3& currentPosition);
    // Sets the reference point and clears Distance.
    void SetOldPosition(const engine::Vec3& oldPos);

private:
    engine::Vec3 distance_{0.0f};
    engine::Vec3 _oldPosition{0.0f};
};

} // namespace TolvaneFramework::Core::Inputs
