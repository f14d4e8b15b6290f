#include "engine/physics/internal/DebugLines.h"

#include "engine/core/Log.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::detail {
namespace {

// One colour for every outline: bright against the pale floor, the cars and the trails.
const Color kOutline{1.0f, 0.1f, 0.7f, 1.0f};

class LineRecorder final : public btIDebugDraw {
public:
    float duration = 0.0f;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        DebugDraw::Line(ToVec3(from), ToVec3(to), kOutline, duration);
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("Physics debug drawing: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    int mode_ = DBG_DrawWireframe;
};

} // namespace

void RecordColliderOutlines(PhysicsWorldImpl& world, float stepLength) {
    static LineRecorder recorder;
    recorder.duration = stepLength;
    world.world.setDebugDrawer(&recorder);
    world.world.debugDrawWorld();
    world.world.setDebugDrawer(nullptr);
}

} // namespace engine::detail
