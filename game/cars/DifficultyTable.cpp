/*
 * Reads, checks and looks up difficulty bands. The field reader passes each array entry to
 * ReadBand, which checks the band by itself, and then checks its start level against the band
 * before. ForLevel relies on that rising order when it picks a band. An empty table falls back to
 * the shipped one.
 */
#include "game/cars/DifficultyTable.h"

#include <string>

// Floats are compared exactly, so even a tiny difference makes two bands unequal.
bool DifficultyBand::operator==(const DifficultyBand& other) const {
    return fromLevel == other.fromLevel && maxRayDistance == other.maxRayDistance && speed == other.speed &&
           rotationSpeed == other.rotationSpeed && tailPartLifeDuration == other.tailPartLifeDuration;
}

namespace engine {
namespace {

bool ReadBand(DifficultyBand& band, const FieldValue& value, std::size_t index, FieldReader& reader) {
    const std::string where = "band " + std::to_string(index);
    if (!value.IsObject()) return reader.Fail(where + " is not an object"), false;
    // Together with the unknown-key refusal below, this demands exactly the five keys, so no field
    // silently keeps its struct default.
    for (const char* key : {"fromLevel", "maxRayDistance", "speed", "rotationSpeed", "tailPartLifeDuration"})
        if (!value.Contains(key)) return reader.Fail(where + " lacks \"" + key + "\""), false;
    bool read = value.EachMember([&](const std::string& name, const FieldValue& item) {
        const bool whole = name == "fromLevel" || name == "maxRayDistance";
        if (whole ? !item.IsInteger() : !item.IsNumber())
            return reader.Fail(where + ": \"" + name + "\" wants " + (whole ? "a whole number" : "a number")),
                   false;
        if (name == "fromLevel")
            band.fromLevel = static_cast<int>(item.Int());
        else if (name == "maxRayDistance")
            band.maxRayDistance = static_cast<int>(item.Int());
        else if (name == "speed")
            band.speed = item.Float();
        else if (name == "rotationSpeed")
            band.rotationSpeed = item.Float();
        else if (name == "tailPartLifeDuration")
            band.tailPartLifeDuration = item.Float();
        else
            return reader.Fail(where + ": unknown key '" + name + "'"), false;
        return true;
    });
    if (!read) return false;
    // The start level is not checked here, because its rule depends on the neighbouring band and
    // is left to the caller.
    if (band.maxRayDistance < 1 || band.speed <= 0 || band.rotationSpeed <= 0 ||
        band.tailPartLifeDuration < 0)
        return reader.Fail(where + ": probe length and speeds must be above 0, the standing time at least 0"),
               false;
    return true;
}

} // namespace

bool FieldTraits<std::vector<DifficultyBand>>::Read(std::vector<DifficultyBand>& target,
                                                    const FieldValue& value, FieldReader& reader) {
    if (!value.IsArray() || value.Size() == 0)
        return reader.Fail("expected a non-empty array of bands"), false;
    // Bands are gathered in a local list and moved over only at the end, so a failed read leaves
    // the target as it was.
    std::vector<DifficultyBand> bands(value.Size());
    for (std::size_t i = 0; i < value.Size(); ++i) {
        if (!ReadBand(bands[i], value[i], i, reader)) return false;
        // Starts 1, 4, 7 pass; 1, 4, 4 fail at band 2, and a table starting at 2 fails at band 0.
        if (i == 0 ? bands[i].fromLevel != 1 : bands[i].fromLevel <= bands[i - 1].fromLevel)
            return reader.Fail("band " + std::to_string(i) +
                               ": the first band starts at level 1 and each later one above the one before"),
                   false;
    }
    target = std::move(bands);
    return true;
}

} // namespace engine

const std::vector<DifficultyBand>& DifficultyTable::Shipped() {
    // Built on first use, so it is ready whenever a DifficultyTable is constructed. Values follow
    // the struct's order: start level, probe length, speed, yaw gain, standing time.
    static const std::vector<DifficultyBand> shipped{
        {1, 6, 3.0f, 5.0f, 2.0f},
        {4, 6, 2.75f, 5.0f, 3.0f},
        {7, 6, 2.5f, 5.0f, 4.5f},
        {10, 6, 2.0f, 5.0f, 6.0f},
    };
    return shipped;
}

const DifficultyBand& DifficultyTable::ForLevel(int uiLevel) const {
    const std::vector<DifficultyBand>& table = bands.empty() ? Shipped() : bands;
    const DifficultyBand* picked = &table.front();
    // The last match wins, which needs rising starts. In the shipped table level 5 passes 1 and 4
    // but not 7, giving speed 2.75; level 0 matches nothing and keeps the first band.
    for (const DifficultyBand& band : table)
        if (band.fromLevel <= uiLevel) picked = &band;
    return *picked;
}
