/*
 * Copies one difficulty band into a car's movement, steering and trail components when the car
 * awakes. The band comes from the assigned table or, without one, from a default-built table
 * shared by all appliers. Each component is looked up separately, so a missing one is skipped and
 * the others still get their values.
 */
#include "game/cars/DifficultyApplier.h"

#include "engine/core/GameObject.h"
#include "engine/trace/Trace.h"
#include "framework/core/save/LevelSave.h"
#include "game/cars/AIInputProvider.h"
#include "game/cars/SimpleCarMovement.h"
#include "game/trails/TailSpawner.h"

using TolvaneFramework::Core::SaveData::LevelSave;

void DifficultyApplier::Awake() {
    static const DifficultyTable shipped;
    const int level = LevelSave::UILevel();
    const DifficultyBand& band = (table ? *table : shipped).ForLevel(level);
    if (auto* movement = GetComponent<SimpleCarMovement>()) {
        movement->speed = band.speed;
        movement->rotationSpeed = band.rotationSpeed;
    }
    if (auto* steering = GetComponent<AIInputProvider>()) steering->maxRayDistance = band.maxRayDistance;
    if (auto* trail = gameObject().GetComponentInChildren<TailSpawner>(true))
        trail->_tailPartLifeDuration = band.tailPartLifeDuration;
    engine::Trace::Write("difficulty",
                         {{"car", gameObject().Name()}, {"level", level}, {"band", band.fromLevel}});
}
