#pragma once
// Lines and rays recorded for the development views, each kept for a set duration of game time: the
// game's own probes, and collider outlines that the host hands over from physics. Nothing draws them
// here; a view reads Lines().
#include "engine/math/Math.h"

#include <vector>

namespace engine {

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color{1.0f};
    double startTime = 0.0;
    float duration = 0.0f; // 0: shown for one frame
};

class DebugDraw {
public:
    static constexpr std::size_t kMaxLines = 4096;

    static void Line(const Vec3& from, const Vec3& to, const Color& color, float duration = 0.0f);
    // A line from origin to origin + direction (the direction's length counts).
    static void Ray(const Vec3& origin, const Vec3& direction, const Color& color, float duration = 0.0f);
    // A line of a collider's outline, in the one colour every outline has.
    static void Outline(const Vec3& from, const Vec3& to, float duration);
    // The lines still to be shown, oldest first.
    static const std::vector<DebugLine>& Lines();
    // Drops the lines whose time is over at game time now; a view calls it once a frame.
    static void RemoveExpired(double now);
    static void Clear();
};

} // namespace engine
