#include "engine/render/DebugDraw.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// Room for the most it keeps from the start: the computer cars record a probe or two a frame, and a
// headless run, where nothing removes them, would otherwise grow the store mid-match.
struct Lines {
    Lines() { items.reserve(DebugDraw::kMaxLines); }
    std::vector<DebugLine> items;
};

// The current World's lines.
PerWorld<Lines> gLines;

std::vector<DebugLine>& Store() {
    return gLines->items;
}

double Now() {
    World* world = World::CurrentOrNull();
    if (!world) return 0.0;
    const TimeState& t = world->Clock();
    return t.inFixedStep ? t.fixedTime : t.time;
}

// One colour for every outline: bright against the pale floor, the cars and the trails.
const Color kOutline{1.0f, 0.1f, 0.7f, 1.0f};

} // namespace

void DebugDraw::Line(const Vec3& from, const Vec3& to, const Color& color, float duration) {
    std::vector<DebugLine>& lines = Store();
    double now = Now();
    if (lines.size() >= kMaxLines) RemoveExpired(now);
    // Nobody is removing them: the oldest go first, so recording never grows without bound.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back(DebugLine{from, to, color, now, std::max(duration, 0.0f)});
}

void DebugDraw::Ray(const Vec3& origin, const Vec3& direction, const Color& color, float duration) {
    Line(origin, origin + direction, color, duration);
}

void DebugDraw::Outline(const Vec3& from, const Vec3& to, float duration) {
    Line(from, to, kOutline, duration);
}

const std::vector<DebugLine>& DebugDraw::Lines() {
    return Store();
}

void DebugDraw::RemoveExpired(double now) {
    std::erase_if(Store(), [now](const DebugLine& line) {
        // A one-frame line lives until time moves on.
        return line.duration <= 0.0f ? now > line.startTime : now > line.startTime + line.duration;
    });
}

void DebugDraw::Clear() {
    Store().clear();
}

} // namespace engine
