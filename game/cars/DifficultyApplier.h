#pragma once
// Gives a computer car the values of the difficulty table's band for the displayed level when the car
// is created: probe length, speed, yaw gain and the standing time of its trail segments. It only sets
// the fields the car's own components read; none of them changes how it uses them.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/cars/DifficultyTable.h"

#include <memory>

class DifficultyApplier : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DifficultyApplier>& t) {
        t.Field("table", &DifficultyApplier::table);
    }

    // None (not set, or the file could not be read): the shipped table.
    std::shared_ptr<DifficultyTable> table;

    void Awake() override;
};
