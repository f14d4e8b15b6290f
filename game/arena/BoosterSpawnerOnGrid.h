#pragma once
// Puts the booster onto the arena: keeps it hidden at the start of the scene and, after a random wait
// of one to four whole seconds, shows it at a random point of a rectangle, 1 unit above the ground. It
// places it again, after a new wait, each time the booster has become inactive.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <memory>

class BoosterSpawnerOnGrid : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BoosterSpawnerOnGrid>& t) {
        t.Field("boundsMin", &BoosterSpawnerOnGrid::boundsMin)
            .Field("boundsMax", &BoosterSpawnerOnGrid::boundsMax)
            .Field("boosterObject", &BoosterSpawnerOnGrid::boosterObject)
            .Field("appearSound", &BoosterSpawnerOnGrid::appearSound);
    }

    // Corners of the placement rectangle: x is world x, y is world z.
    engine::Vec2 boundsMin{0.0f};
    engine::Vec2 boundsMax{0.0f};
    // The booster to place.
    engine::Weak<engine::GameObject> boosterObject;
    // Played each time the booster is shown; none: quiet.
    std::shared_ptr<engine::SoundEffect> appearSound;

    // Hides the booster.
    void Awake() override;
    // Starts the placing routine.
    void Start() override;

private:
    engine::Routine SpawnRoutine();
};
