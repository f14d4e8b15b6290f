#pragma once
// The benchmark's arena, shared by both implementations: four cars circling,
// static hull segments in a grid with lanes left clear for the cars, one
// segment a step taken up and laid again just outside a car's lane, and a fan
// of probe rays ahead of each car.
#include "engine/math/Math.h"

#include <array>
#include <cmath>
#include <vector>

namespace physicsbench {

using engine::Vec3;

inline constexpr float kStep = 1.0f / 60.0f; // 60 steps a second: one segment replaced a step
inline constexpr int kCars = 4;
inline constexpr int kRaysPerCar = 20;
inline constexpr float kLaneRadius = 10.0f;
inline constexpr float kCarSpeed = 6.0f;
inline constexpr float kRayLength = 5.0f;
inline constexpr float kSegmentHalfWidth = 0.1f;
inline constexpr float kSegmentHalfLength = 0.16f;
inline constexpr float kSegmentHeight = 0.5f;
inline constexpr int kWallLayer = 8;
inline constexpr int kCarLayer = 9;
inline const Vec3 kCarSize{0.5f, 0.4f, 0.8f};

inline Vec3 LaneCentre(int car) {
    return {25.0f + 50.0f * static_cast<float>(car % 2), 0.0f, 25.0f + 50.0f * static_cast<float>(car / 2)};
}

// Where car stands after step steps, and its heading (yaw in degrees).
inline Vec3 CarPosition(int car, long step) {
    float angle = static_cast<float>(car) * 1.5f + kCarSpeed / kLaneRadius * kStep * static_cast<float>(step);
    return LaneCentre(car) + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * kLaneRadius +
           Vec3(0, kCarSize.y * 0.5f, 0);
}
inline float CarYaw(int car, long step) {
    float angle = static_cast<float>(car) * 1.5f + kCarSpeed / kLaneRadius * kStep * static_cast<float>(step);
    return (angle + engine::math::Pi * 0.5f) * engine::math::Rad2Deg;
}

// Probe directions: a fan of 90 degrees about the heading.
inline Vec3 RayDirection(float yawDegrees, int ray) {
    float offset = -45.0f + 90.0f * static_cast<float>(ray) / static_cast<float>(kRaysPerCar - 1);
    return engine::math::DirectionFromYaw(yawDegrees + offset);
}

// Initial segment places: a grid over the arena, leaving each lane clear.
inline std::vector<Vec3> GridPlaces(int count) {
    std::vector<Vec3> places;
    for (int cells = static_cast<int>(std::sqrt(count * 1.4f)) + 1;; ++cells) {
        places.clear();
        float spacing = 100.0f / static_cast<float>(cells);
        for (int i = 0; i < cells && static_cast<int>(places.size()) < count; ++i)
            for (int j = 0; j < cells && static_cast<int>(places.size()) < count; ++j) {
                Vec3 p((static_cast<float>(i) + 0.5f) * spacing, 0.0f,
                       (static_cast<float>(j) + 0.5f) * spacing);
                bool inLane = false;
                for (int car = 0; car < kCars; ++car) {
                    float r = glm::length(p - LaneCentre(car));
                    inLane = inLane || std::abs(r - kLaneRadius) < 1.6f;
                }
                if (!inLane) places.push_back(p);
            }
        if (static_cast<int>(places.size()) == count) return places;
    }
}

// Where the segment replaced at step is laid: beside the lane of one car, just outside it.
inline Vec3 LaidPlace(long step) {
    int car = static_cast<int>(step % kCars);
    Vec3 at = CarPosition(car, step);
    Vec3 out = glm::normalize(Vec3(at.x, 0, at.z) - LaneCentre(car));
    return Vec3(at.x, 0, at.z) + out * 1.2f;
}
inline float LaidYaw(long step) {
    return CarYaw(static_cast<int>(step % kCars), step);
}

// The eight corners of a segment in its own space, bottom four first.
inline std::array<Vec3, 8> SegmentCorners() {
    const float w = kSegmentHalfWidth, l = kSegmentHalfLength, h = kSegmentHeight;
    return {Vec3(-w, 0, l), Vec3(w, 0, l), Vec3(-w, 0, -l), Vec3(w, 0, -l),
            Vec3(-w, h, l), Vec3(w, h, l), Vec3(-w, h, -l), Vec3(w, h, -l)};
}

} // namespace physicsbench
