#pragma once
// The loading curtain's picture: a rectangle of colour with a round hole in its middle whose radius is
// the material's "_CircleRadius", in units of the rectangle's half-diagonal, so 0 covers all of it and 1
// (plus the soft edge) uncovers it to the corners. The curtain shader computes the same.
#include "engine/math/Math.h"

namespace engine {

// Width of the soft rim of the hole, in half-diagonals.
inline constexpr float kCurtainEdge = 0.02f;

// How much of the curtain covers a point (0: inside the hole, 1: fully covered), for a rectangle
// from rectMin of rectSize and a hole of `radius`.
float CurtainCoverage(Vec2 point, Vec2 rectMin, Vec2 rectSize, float radius);

} // namespace engine
