#include "game/trails/TailPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/trails/TailSpawner.h"
#include "game/trails/TrailEventChannel.h"

#include <limits>

using engine::Vec3;

namespace {

constexpr const char* kBaseColor = "_BaseColor";
// The routine scheduler's tolerance on game time, so a stand ends in the same frame a wait would.
constexpr double kTimeTolerance = 1e-6;
constexpr float kLaidHeightScale = 0.9f;
constexpr float kRiseStartWidth = 0.2f;
constexpr float kColliderOnFraction = 0.1f;
constexpr float kPulseGrowth = 0.35f;
constexpr float kPulseHalfDuration = 0.15f;

float Sample(const engine::AnimationCurve* curve, float p) {
    return engine::math::Clamp01(curve ? curve->Evaluate(p) : 0.0f);
}

} // namespace

// ---- laying ------------------------------------------------------------------

void TailPart::Init(TailSpawner& owner) {
    _owner = &owner;
    _block.SetColor(kBaseColor, owner.OwnerColor());
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(_block);
}

TailPart::FrontPoints
TailPart::GenerateMesh(engine::Transform& parent,
                       const std::optional<FrontPoints>& previousFrontPointsInWorldSpace) {
    engine::Transform& self = transform();
    // A pulse cut short by the return leaves the root grown; converting the corners with that scale
    // would shrink the re-laid segment and open a gap in the wall.
    engine::Tweens::Kill(self);
    self.SetLocalScale(Vec3(1.0f));
    self.SetPositionAndRotation(parent.Position(), parent.Rotation());

    Vec3 front0 = parent.TransformPoint({-cubeWidth, 0.0f, 1.0f});
    Vec3 front1 = parent.TransformPoint({cubeWidth, 0.0f, 1.0f});
    Vec3 back0, back1;
    if (previousFrontPointsInWorldSpace) {
        back0 = (*previousFrontPointsInWorldSpace)[0];
        back1 = (*previousFrontPointsInWorldSpace)[1];
    } else {
        // The first segment starts at the spawner: reaching behind it would push the wall out past the
        // arena's edge for a car that starts at the edge.
        back0 = parent.TransformPoint({-cubeWidth, 0.0f, 0.0f});
        back1 = parent.TransformPoint({cubeWidth, 0.0f, 0.0f});
    }
    front0 = self.InverseTransformPoint(front0);
    front1 = self.InverseTransformPoint(front1);
    back0 = self.InverseTransformPoint(back0);
    back1 = self.InverseTransformPoint(back1);

    const std::array<Vec3, 24> vertices = GetVertices(front0, front1, back0, back1);
    const std::array<int, 36>& triangles = GetTriangles();
    _mesh->SetVertices(vertices.data(), vertices.size());
    // The triangles are the same at every lay: given once, with the first.
    if (_mesh->Triangles().empty()) _mesh->SetTriangles(triangles.data(), triangles.size());
    _mesh->RecalculateNormals();
    _mesh->RecalculateBounds();
    if (engine::MeshFilter* filter = _filter.Get()) filter->SetSharedMesh(_mesh);
    if (engine::MeshCollider* collider = _collider.Get()) collider->SetSharedMesh(_mesh);

    if (engine::Transform* visual = tailVisual.Get()) visual->SetLocalScale({1.0f, kLaidHeightScale, 1.0f});
    gameObject().SetActive(true);
    phase_ = Phase::Laid;
    phaseFrame_ = engine::Time::FrameCount();
    SkipUpdatesUntil(-std::numeric_limits<double>::infinity()); // its life goes on from the next frame
    return {self.TransformPoint(front0), self.TransformPoint(front1)};
}

std::array<Vec3, 24> TailPart::GetVertices(const Vec3& front0, const Vec3& front1, const Vec3& back0,
                                           const Vec3& back1) const {
    const Vec3 f0{front0.x, 0.0f, front0.z}, f1{front1.x, 0.0f, front1.z};
    const Vec3 b0{back0.x, 0.0f, back0.z}, b1{back1.x, 0.0f, back1.z};
    const Vec3 up{0.0f, cubeLength, 0.0f};
    const Vec3 f0u = f0 + up, f1u = f1 + up, b0u = b0 + up, b1u = b1 + up;
    return {
        f0,  f1,  b1,  b0,  // bottom
        b0u, f0u, f0,  b0,  // left side
        f0u, f1u, f1,  f0,  // front
        b1u, b0u, b0,  b1,  // back
        f1u, b1u, b1,  f1,  // right side
        b0u, b1u, f1u, f0u, // top
    };
}

const std::array<int, 36>& TailPart::GetTriangles() {
    // Face k starts at b = 4k: (b+3, b+1, b) and (b+3, b+2, b+1), clockwise seen from outside.
    static const std::array<int, 36> triangles = {3,  1,  0,  3,  2,  1,  7,  5,  4,  7,  6,  5,
                                                  11, 9,  8,  11, 10, 9,  15, 13, 12, 15, 14, 13,
                                                  19, 17, 16, 19, 18, 17, 23, 21, 20, 23, 22, 21};
    return triangles;
}

// ---- the life ----------------------------------------------------------------

void TailPart::Update() {
    WaitAndReturnToSpawner();
}

void TailPart::WaitAndReturnToSpawner() {
    const std::int64_t frame = engine::Time::FrameCount();
    switch (phase_) {
    case Phase::Idle:
        return;
    case Phase::Laid:
        if (frame <= phaseFrame_) return; // one frame at the laid height, collider off
        StartMove(true);
        return;
    case Phase::Rising:
    case Phase::Falling:
        StepMove();
        return;
    case Phase::Standing:
        if (frame <= phaseFrame_ || engine::Time::GameTimePrecise() + kTimeTolerance < standUntil_) return;
        StartMove(false);
        return;
    }
}

void TailPart::StartMove(bool isUp) {
    const engine::Transform* visual = tailVisual.Get();
    move_.curve = (isUp ? moveUpCurve : moveDownCurve).get();
    move_.startHeight = isUp ? kLaidHeightScale : (visual ? visual->LocalScale().y : normalScale);
    move_.targetHeight = isUp ? fullScale : normalScale;
    move_.startWidth = isUp ? kRiseStartWidth : 1.0f;
    move_.targetWidth = 1.0f;
    move_.duration = isUp ? riseDuration : fallDuration;
    move_.t = 0.0f;
    phase_ = isUp ? Phase::Rising : Phase::Falling;
    if (isUp) TrailEventChannel::TriggerSegmentRising(this);
    StepMove(); // the first pass runs in the frame the move starts, at t = 0
}

void TailPart::StepMove() {
    const bool rising = phase_ == Phase::Rising;
    engine::Transform* visual = tailVisual.Get();
    engine::MeshCollider* collider = _collider.Get();
    if (move_.t <= move_.duration) {
        const float p = move_.duration > 0.0f ? move_.t / move_.duration : 1.0f;
        if (rising && p > kColliderOnFraction && collider && !collider->enabled()) collider->SetEnabled(true);
        const float h = Sample(move_.curve, p);
        const float w = Sample(widthUpCurve.get(), p);
        if (visual)
            visual->SetLocalScale({move_.startWidth + (move_.targetWidth - move_.startWidth) * w,
                                   move_.startHeight + (move_.targetHeight - move_.startHeight) * h,
                                   visual->LocalScale().z});
        move_.t += engine::Time::DeltaTime();
        return;
    }
    if (collider) collider->SetEnabled(rising);
    if (visual) visual->SetLocalScale({1.0f, move_.targetHeight, 1.0f});
    if (rising) {
        // The stand reads the duration now, so a booster eaten during the rise still lengthens it.
        phase_ = Phase::Standing;
        phaseFrame_ = engine::Time::FrameCount();
        const TailSpawner* owner = _owner.Get();
        standUntil_ = engine::Time::GameTimePrecise() + (owner ? owner->TailPartLifeDuration() : 0.0f);
        // Most of a trail stands at any time: the frame passes a standing segment by until its stand is
        // nearly over (a little early, so the check above still decides the frame the fall begins).
        SkipUpdatesUntil(standUntil_ - 2.0 * kTimeTolerance);
        return;
    }
    phase_ = Phase::Idle;
    if (TailSpawner* owner = _owner.Get()) owner->AddPartToAvailableList(*this);
    gameObject().SetActive(false);
}

// ---- the pulse ---------------------------------------------------------------

void TailPart::StartEatPump(float delay) {
    engine::Transform& self = transform();
    engine::Tweens::Kill(self);
    eatTween.Kill();
    const Vec3 scale = self.LocalScale();
    eatTween = engine::Tweens::ScaleTo(self, scale + Vec3(kPulseGrowth), kPulseHalfDuration);
    eatTween.SetDelay(delay).SetLoops(2, engine::LoopType::Yoyo).OnUpdate([this] { GoLighter(); });
}

void TailPart::GoLighter() {
    engine::MeshRenderer* renderer = _renderer.Get();
    const TailSpawner* owner = _owner.Get();
    if (!renderer || !owner) return;
    renderer->GetPropertyBlock(_block);
    const float k = 1.0f + engine::math::Clamp01(eatTween.DirectionalProgress());
    _block.SetColor(kBaseColor, owner->OwnerColor() * k);
    renderer->SetPropertyBlock(_block);
}

// ---- lifecycle ---------------------------------------------------------------

void TailPart::Awake() {
    if (engine::Transform* visual = tailVisual.Get()) {
        _filter = visual->GetComponent<engine::MeshFilter>();
        _collider = visual->GetComponent<engine::MeshCollider>();
        _renderer = visual->GetComponent<engine::MeshRenderer>();
    }
    _mesh = std::make_shared<engine::Mesh>();
    if (engine::MeshFilter* filter = _filter.Get()) filter->SetSharedMesh(_mesh);
    if (engine::MeshCollider* collider = _collider.Get()) {
        collider->SetSharedMesh(_mesh);
        collider->SetEnabled(false);
    }
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->GetPropertyBlock(_block);
}

void TailPart::OnEnable() {
    engine::Tweens::Kill(transform());
    transform().SetLocalScale(Vec3(1.0f));
    eatTween.Reset();
}

void TailPart::OnDisable() {
    phase_ = Phase::Idle; // switching the segment off ends its life
    if (eatTween.Id().serial != 0) {
        eatTween.Kill();
        engine::MeshRenderer* renderer = _renderer.Get();
        const TailSpawner* owner = _owner.Get();
        if (renderer && owner) {
            _block.SetColor(kBaseColor, owner->OwnerColor());
            renderer->SetPropertyBlock(_block);
        }
    }
    eatTween.Reset();
}

bool TailPart::ReportMissingParts(std::string_view templateName) const {
    bool complete = true;
    auto missing = [&](const char* what) {
        engine::Log::Error("TailPart template '{}': {}", templateName, what);
        complete = false;
    };
    const engine::Transform* visual = tailVisual.Get();
    if (!visual) {
        missing("tailVisual is not set; segments are invisible and harmless");
    } else {
        if (!visual->GetComponent<engine::MeshFilter>())
            missing("tailVisual has no MeshFilter; segments are not drawn");
        if (!visual->GetComponent<engine::MeshCollider>())
            missing("tailVisual has no MeshCollider; segments kill nobody");
        if (!visual->GetComponent<engine::MeshRenderer>())
            missing("tailVisual has no MeshRenderer; segments are not drawn or coloured");
    }
    if (!moveUpCurve) missing("moveUpCurve is not set; the rise jumps to full height at its end");
    if (!moveDownCurve) missing("moveDownCurve is not set; the fall jumps to normal height at its end");
    if (!widthUpCurve) missing("widthUpCurve is not set; the rise stays narrow until its end");
    return complete;
}
