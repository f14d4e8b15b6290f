/*
 * Lets Bullet draw a world in wireframe and passes each line, without its colour, to the caller's
 * sink. The recorder gets its sink and duration before the drawing starts, and the sink must not
 * be null, as drawLine calls it for each line.
 */
#include "engine/physics/internal/DebugLines.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine::detail {
namespace {

class LineRecorder final : public btIDebugDraw {
public:
    PhysicsWorld::OutlineSink sink = nullptr;
    float duration = 0.0f;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        sink(ToVec3(from), ToVec3(to), duration);
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("Physics debug drawing: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    // debugDrawWorld asks for this mode and draws no shapes unless the wireframe or box bit is
    // set.
    int mode_ = DBG_DrawWireframe;
};

} // namespace

void RecordColliderOutlines(PhysicsWorldImpl& world, PhysicsWorld::OutlineSink sink, float stepLength) {
    static LineRecorder recorder;
    recorder.sink = sink;
    recorder.duration = stepLength;
    for (auto& body : world.colliders)
        EnsurePoints(*body); // drawing reads every hull's points
    world.world.setDebugDrawer(&recorder);
    world.world.debugDrawWorld();
    // The world keeps only the pointer, so it is taken back once the drawing is done.
    world.world.setDebugDrawer(nullptr);
}

} // namespace engine::detail
