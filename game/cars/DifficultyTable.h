#pragma once
// The computer cars' values by displayed level: each band starts at a level and holds until the next
// band's start; levels past the last band keep the last band's values. The shipped table is built in,
// so a missing or broken file (one error line from the loader) still plays as shipped.
#include "engine/assets/DefinitionAsset.h"
#include "engine/assets/DefinitionRegistry.h"
#include "engine/core/FieldTraits.h"

#include <vector>

struct DifficultyBand {
    int fromLevel = 1;                 // the first displayed level of the band
    int maxRayDistance = 5;            // the probe length of AIInputProvider
    float speed = 3.0f;                // SimpleCarMovement's full speed
    float rotationSpeed = 90.0f;       // SimpleCarMovement's yaw gain
    float tailPartLifeDuration = 0.5f; // TailSpawner's standing time of a segment

    bool operator==(const DifficultyBand& other) const;
};

namespace engine {
// A band is an object with every one of the five keys; a table is a non-empty array of bands whose
// starts rise, the first at level 1. Anything else fails the whole table.
template <> struct FieldTraits<std::vector<DifficultyBand>> {
    static void Copy(std::vector<DifficultyBand>& target, const std::vector<DifficultyBand>& source,
                     const CloneMap&) {
        target = source;
    }
    static bool Read(std::vector<DifficultyBand>& target, const FieldValue& value, FieldReader& reader);
};
} // namespace engine

class DifficultyTable : public engine::DefinitionAsset {
public:
    static void Describe(engine::DefinitionBuilder<DifficultyTable>& d) {
        d.Field("bands", &DifficultyTable::bands);
    }

    // The table the game ships with (assets/definitions/DifficultyTable.json holds the same).
    static const std::vector<DifficultyBand>& Shipped();

    std::vector<DifficultyBand> bands = Shipped();

    // The band for a displayed level: the last one starting at or below it, the first for any level
    // below the first start.
    const DifficultyBand& ForLevel(int uiLevel) const;
};
