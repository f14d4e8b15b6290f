#pragma once
// One piece of a car's trail: a box-shaped wall generated between the previous segment's front edge and
// a new front edge just ahead of its spawner. Its visual child rises, stands for the spawner's life
// duration and falls; then the segment goes back to its spawner's pool. Its mesh collider (the same
// mesh) is what kills a car, and it pulses brighter when the car eats a life-time booster.
//
// The life runs as a per-frame step with a timed routine's timing (one frame's wait after laying, then
// one pass per frame, a stand measured in game time), so laying a segment again allocates nothing.
#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
} // namespace engine

class TailSpawner;

class TailPart : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<TailPart>& t) {
        t.Field("cubeLength", &TailPart::cubeLength)
            .Field("cubeWidth", &TailPart::cubeWidth)
            .Field("normalScale", &TailPart::normalScale)
            .Field("fullScale", &TailPart::fullScale)
            .Field("riseDuration", &TailPart::riseDuration)
            .Field("fallDuration", &TailPart::fallDuration)
            .Field("moveUpCurve", &TailPart::moveUpCurve)
            .Field("moveDownCurve", &TailPart::moveDownCurve)
            .Field("widthUpCurve", &TailPart::widthUpCurve)
            .Field("tailVisual", &TailPart::tailVisual);
    }

    // Front-left (0) and front-right (1) corners of a segment, in world space.
    using FrontPoints = std::array<engine::Vec3, 2>;

    float cubeLength = 1.0f;   // height of the box: its top lies at local y = cubeLength
    float cubeWidth = 0.5f;    // half-width, in spawner-local units
    float normalScale = 1.0f;  // visual height scale at the end of the fall
    float fullScale = 4.0f;    // visual height scale at the end of the rise
    float riseDuration = 1.0f; // seconds
    float fallDuration = 1.0f; // seconds
    std::shared_ptr<engine::AnimationCurve> moveUpCurve;   // height progress of the rise, over 0..1
    std::shared_ptr<engine::AnimationCurve> moveDownCurve; // height progress of the fall
    std::shared_ptr<engine::AnimationCurve> widthUpCurve;  // width progress, rise and fall
    engine::Weak<engine::Transform> tailVisual;            // the child with filter, collider and renderer

    // Stores the spawner that created the segment and paints the segment in its colour.
    void Init(TailSpawner& owner);
    // Lays the segment from the previous front points (none: from parent itself) to one unit ahead
    // of parent, activates it and starts its life; returns its own front points.
    FrontPoints GenerateMesh(engine::Transform& parent,
                             const std::optional<FrontPoints>& previousFrontPointsInWorldSpace);
    // Pulses the whole segment (grows by 0.35 and back, brightening up to twice the owner's colour)
    // after delay seconds; a pulse already running is cut short.
    void StartEatPump(float delay);
    // The spawner that laid the segment; none before Init or once it is gone.
    TailSpawner* Owner() const { return _owner.Get(); }

    // Logs one line for each piece a segment template lacks (tailVisual or one of its components, a
    // curve); true when nothing is missing. `templateName` says which template in the lines.
    bool ReportMissingParts(std::string_view templateName) const;

    // Takes the visual's filter, collider and renderer, gives them the segment's own mesh, collider off.
    void Awake() override;
    // Stops any tween on the segment and resets its scale (each time it is laid again).
    void OnEnable() override;
    // Ends its life and a remembered pulse, giving back the owner's colour.
    void OnDisable() override;
    // Advances the life by one frame.
    void Update() override;

private:
    enum class Phase : std::uint8_t { Idle, Laid, Rising, Standing, Falling };

    // The values one rise or fall runs with.
    struct Move {
        const engine::AnimationCurve* curve = nullptr;
        float startHeight = 0.0f;
        float targetHeight = 0.0f;
        float startWidth = 0.0f;
        float targetWidth = 0.0f;
        float duration = 0.0f;
        float t = 0.0f;
    };

    // The 24 vertices, four per face, with the corner heights dropped onto y = 0 and y = cubeLength.
    std::array<engine::Vec3, 24> GetVertices(const engine::Vec3& front0, const engine::Vec3& front1,
                                             const engine::Vec3& back0, const engine::Vec3& back1) const;
    // The fixed 36 triangle indices, two triangles per face.
    static const std::array<int, 36>& GetTriangles();

    // One frame of the life: the wait after laying, the rise, the stand and the fall.
    void WaitAndReturnToSpawner();
    void StartMove(bool isUp);
    // One pass of the running rise or fall, or its end once its duration has passed.
    void StepMove();
    void GoLighter();

    std::shared_ptr<engine::Mesh> _mesh;
    engine::Weak<engine::MeshFilter> _filter;
    engine::Weak<engine::MeshCollider> _collider;
    engine::Weak<TailSpawner> _owner;
    engine::Weak<engine::MeshRenderer> _renderer;
    engine::MaterialPropertyBlock _block;
    engine::Tween eatTween; // no tween (id 0) when none is remembered

    Phase phase_ = Phase::Idle;
    std::int64_t phaseFrame_ = 0; // frame in which the wait or the stand began
    double standUntil_ = 0.0;     // game time at which the stand ends
    Move move_;
};
