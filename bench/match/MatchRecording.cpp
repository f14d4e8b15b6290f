/*
 * Steps a rig through a match and, after each step, walks the colliders of the loaded scenes,
 * writing down only what differs from the last entry for each, so the recording is a starting
 * state followed by deltas. Colliders and bodies get an index when first met, and later changes
 * and poses refer to them by it. Changes and poses sit in flat lists shared by all frames. A frame
 * stores only where its share ends, so its entries must be appended before the frame itself.
 */
#include "MatchRecording.h"

#include "MatchRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/cars/AIInputProvider.h"
#include "game/crashes/GroundDetector.h"

#include <algorithm>
#include <unordered_map>

namespace matchbench {
namespace {

using engine::Quat;
using engine::Vec3;

// The last state written for one collider, which the next frame is compared with. The recorded
// flag lets the first state through even if it equals the defaults here.
struct Tracked {
    int index = 0;
    MatchRecording::Change last;
    const engine::Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    bool recorded = false;
};

// A body's collider placed on its body by composing the local placements up to the body, exactly, so
// a collider that does not move on its body records no change as the body moves.
void PlaceOnBody(const engine::Transform& collider, const engine::Transform& body,
                 MatchRecording::Change& change) {
    // Climbs from the collider and stops before the body, whose own placement stays out. For a
    // collider at (1, 0, 0) under an unrotated child at (0, 2, 0) scaled by 2, the position goes
    // from (1, 0, 0) to (2, 2, 0). A collider on the body's own transform skips the loop and keeps
    // the identity.
    Vec3 position(0.0f);
    Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (const engine::Transform* t = &collider; t && t != &body; t = t->Parent()) {
        position = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * position);
        rotation = t->LocalRotation() * rotation;
    }
    change.position = position;
    change.rotation = rotation;
}

// Compares exactly, with no tolerance, so the smallest move counts as a change. The mesh is left
// out; RecordCollider tests it separately.
bool Same(const MatchRecording::Change& a, const MatchRecording::Change& b) {
    return a.on == b.on && a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

class Recorder {
public:
    Recorder(MatchRig& rig, MatchRecording& out) : rig_(rig), out_(out) {
        // With no current physics world every layer collides with every other and the recording
        // keeps its default gravity.
        const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
        for (int layer = 0; layer < 32; ++layer)
            out_.layerMasks[static_cast<std::size_t>(layer)] =
                physics ? physics->Layers().MaskOf(layer) : ~0u;
        if (physics) out_.gravity = physics->Gravity();
        out_.fixedDeltaTime = rig.World().Clock().fixedDeltaTime;
    }

    // Colliders go first because recording them is what registers new bodies: a body met in this
    // frame then already gets its pose in the loop below.
    void RecordFrame(bool physicsStep) {
        MatchRecording::Frame frame;
        frame.physicsStep = physicsStep;
        frame.inGame = rig_.Announced() == MatchRig::GameplayStates::InGame;
        colliders_.clear();
        for (engine::Scene* scene : rig_.World().LoadedScenes())
            for (engine::GameObject* root : scene->Roots())
                root->GetComponentsInChildren<engine::Collider>(colliders_, true);
        for (engine::Collider* collider : colliders_)
            RecordCollider(*collider);
        for (std::size_t i = 0; i < bodyOrder_.size(); ++i) {
            const engine::Rigidbody* body = bodyOrder_[i];
            const engine::Transform& t = body->transform();
            // Every known body gets a pose in every frame, whether or not physics stepped.
            out_.poses.push_back({static_cast<int>(i), t.Position(), t.Rotation()});
            // Bit i stands for body i, so body 3 sets the value 8; the 32-bit mask has room for
            // bodies 0 to 31.
            if (const auto* ground = body->GetComponent<GroundDetector>(); ground && ground->IsActive)
                frame.groundActive |= 1u << i;
        }
        frame.changesEnd = out_.changes.size();
        frame.posesEnd = out_.poses.size();
        out_.frames.push_back(frame);
    }

private:
    // Hands out the list's size before the push as the index: with two bodies known, the next one
    // gets 2. Settings are read at that first meeting only, so later changes to mass or
    // constraints do not reach the recording.
    int BodyIndex(const engine::Rigidbody& body) {
        auto [it, added] = bodies_.emplace(&body, static_cast<int>(out_.bodies.size()));
        if (!added) return it->second;
        MatchRecording::Body info;
        info.kinematic = body.IsKinematic();
        info.gravity = body.UseGravity();
        info.constraints = body.Constraints();
        info.mass = body.Mass();
        if (const auto* ai = body.GetComponent<AIInputProvider>()) {
            info.wallMask = ai->wallMask;
            info.probeLength = static_cast<float>(ai->maxRayDistance);
        }
        if (const auto* ground = body.GetComponent<GroundDetector>()) info.groundMask = ground->groundMask;
        out_.bodies.push_back(info);
        bodyOrder_.push_back(&body);
        return it->second;
    }

    void RecordCollider(engine::Collider& collider) {
        const engine::ColliderShape shape = collider.Shape();
        if (shape.kind == engine::ColliderShape::Kind::Capsule) return; // none in a match
        auto [it, added] = tracked_.emplace(&collider, Tracked{});
        Tracked& tracked = it->second;
        const engine::Rigidbody* body = collider.AttachedRigidbody();
        // Kind, trigger flag, layer, body and shape dimensions are fixed at first sight. What may
        // vary afterwards goes through Change.
        if (added) {
            MatchRecording::Collider info;
            info.kind = shape.kind == engine::ColliderShape::Kind::Box      ? MatchRecording::Kind::Box
                        : shape.kind == engine::ColliderShape::Kind::Sphere ? MatchRecording::Kind::Sphere
                                                                            : MatchRecording::Kind::Mesh;
            info.trigger = collider.IsTrigger();
            info.layer = collider.gameObject().Layer();
            info.body = body ? BodyIndex(*body) : -1;
            info.center = shape.center;
            info.size = shape.size;
            info.radius = shape.radius;
            tracked.index = static_cast<int>(out_.colliders.size());
            out_.colliders.push_back(info);
        }
        // Starts from the world placement, which a standalone collider keeps; a body's collider
        // has position and rotation overwritten relative to the body. The scale is the world one
        // in both cases.
        const engine::Transform& t = collider.transform();
        MatchRecording::Change change;
        change.collider = tracked.index;
        change.on = collider.IsActiveAndEnabled();
        change.scale = t.LossyScale();
        change.position = t.Position();
        change.rotation = t.Rotation();
        if (body) PlaceOnBody(t, body->transform(), change);
        // A mesh edited in place keeps its address, so its version is compared too. Without a mesh
        // this is false and change.mesh stays -1.
        const bool meshChanged =
            shape.mesh && (shape.mesh != tracked.mesh || shape.mesh->Version() != tracked.meshVersion);
        if (meshChanged) {
            tracked.mesh = shape.mesh;
            tracked.meshVersion = shape.mesh->Version();
            // Vertices that faces share by position are kept once, in order of first appearance; a
            // cube stored with 24 vertices leaves 8 points.
            std::vector<Vec3> points;
            for (const Vec3& v : shape.mesh->Vertices())
                if (std::find(points.begin(), points.end(), v) == points.end()) points.push_back(v);
            change.mesh = static_cast<int>(out_.meshes.size());
            out_.meshes.push_back(std::move(points));
        }
        if (tracked.recorded && !meshChanged && Same(change, tracked.last)) return;
        tracked.recorded = true;
        tracked.last = change;
        out_.changes.push_back(change);
    }

    MatchRig& rig_;
    MatchRecording& out_;
    std::vector<engine::Collider*> colliders_;
    std::unordered_map<const engine::Collider*, Tracked> tracked_;
    std::unordered_map<const engine::Rigidbody*, int> bodies_;
    // Bodies in index order, in step with out_.bodies, since the map above has no order to walk.
    std::vector<const engine::Rigidbody*> bodyOrder_;
};

} // namespace

// Expects a rig that has been booted and pressed. The result holds one frame more than the steps
// taken, so a single frame means no step was played.
void RecordMatch(MatchRig& rig, MatchRecording& recording, std::int64_t frameCap) {
    Recorder recorder(rig, recording);
    // Where everything stands as the match begins, before its first frame.
    recorder.RecordFrame(false);
    // No step belongs to this entry, so nothing may probe in it, whatever state is announced.
    recording.frames.back().inGame = false;
    for (std::int64_t frame = 0; !rig.Ended() && frame < frameCap; ++frame) {
        // A frame shorter than the fixed time step can pass without physics running; the fixed
        // clock moving during Step shows whether it did.
        const double fixedBefore = rig.World().Clock().fixedTime;
        rig.Step();
        recorder.RecordFrame(rig.World().Clock().fixedTime != fixedBefore);
    }
}

} // namespace matchbench
