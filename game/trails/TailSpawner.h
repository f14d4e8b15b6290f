#pragma once
// Lays a car's trail: while the match is played, each time its object has moved about 0.32 units it
// lays one TailPart reaching from the previous segment's front edge to just ahead of itself. It owns
// its segments (the live ones newest first, the finished ones in a pool for reuse) and the standing
// time of a segment, which a life-time booster raises while pulsing the whole trail.
//
// The segment template is an asset key; the spawner loads it when created and copies it from then on
// without waiting, so laying from the pool or growing it happens within the frame. Before play it makes
// spare copies, one a frame, which a match's first segments take before any copy is made in play.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "framework/core/states/GameplayStates.h"
#include "game/trails/TailPart.h"

#include <optional>
#include <vector>

class CharacterDeathEventTrigger;
class ColorHolder;

class TailSpawner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<TailSpawner>& t) {
        t.Field("_part", &TailSpawner::_part)
            .Field("_tailPartLifeDuration", &TailSpawner::_tailPartLifeDuration);
    }

    engine::AssetReference _part;       // the segment template: a template whose root carries a TailPart
    float _tailPartLifeDuration = 0.5f; // seconds a segment stands between its rise and its fall

    // The colour of the car's ColorHolder now; (0, 0, 0, 0) before play began or without one.
    engine::Color OwnerColor() const;
    // The standing time a segment reads when its stand begins.
    float TailPartLifeDuration() const { return _tailPartLifeDuration; }
    // Takes a segment of this spawner back at the end of its life: out of the live list, into the pool.
    void AddPartToAvailableList(TailPart& part);
    // Pulses the trail, then lengthens the standing time of segments whose stand begins from now on.
    void IncreasePartDuration(float amount);

    // Segments may be laid: the state is InGame and the car has not died.
    bool IsActive() const { return isActive_; }
    // The live segments, newest first.
    const std::vector<engine::Weak<TailPart>>& ActiveParts() const { return _activeParts; }
    // The finished segments, first returned first.
    const std::vector<engine::Weak<TailPart>>& PooledParts() const { return _pooledParts; }
    // The front points of the last segment laid; none before the first.
    const std::optional<TailPart::FrontPoints>& PreviousFrontPoints() const { return previous; }

    // Starts loading the segment template.
    void Awake() override;
    // Runs the first-frame routine: listens to the car's death and the gameplay state, then waits for play.
    void Start() override;
    // Lays a segment when the spawner has moved far enough since the last one; before play, makes a
    // spare segment.
    void Update() override;
    // Stops listening and drops the loaded template.
    void OnDestroy() override;

private:
    TailPart* GetAvailableTailPart();
    TailPart* SpawnNewPart();
    // A new copy of the template, awake and on; null while the template is not there.
    TailPart* CopyTemplate();
    void MakeSparePart();
    void EatUp();
    engine::Routine FirstFrame();
    void GameplayStateChangeEventChannelOnOnStateChange(
        TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates state);
    void DetectorOnOnCarHit(bool isGround);
    void LoadPartTemplate();

    std::vector<engine::Weak<TailPart>> _pooledParts;
    std::vector<engine::Weak<TailPart>> _activeParts;
    float distance = 0.0f;
    engine::Vec3 previousPos{0.0f};
    std::optional<TailPart::FrontPoints> previous;
    engine::Weak<ColorHolder> holder;
    engine::Weak<CharacterDeathEventTrigger> _detector;
    bool isActive_ = false;

    // Made before play, switched off, not yet laid; taken in the order made where a new copy would be.
    std::vector<engine::Weak<TailPart>> spareParts_;
    std::size_t sparesTaken_ = 0;
    bool started_ = false;                      // the first-frame routine took the holder and the start point
    engine::Weak<engine::GameObject> template_; // the loaded template copy, asleep in the template store
    engine::Weak<engine::GameObject> templateHolder_;
};
