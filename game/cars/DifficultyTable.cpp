#include "game/cars/DifficultyTable.h"

#include <string>

bool DifficultyBand::operator==(const DifficultyBand& other) const {
    return fromLevel == other.fromLevel && maxRayDistance == other.maxRayDistance && speed == other.speed &&
           rotationSpeed == other.rotationSpeed && tailPartLifeDuration == other.tailPartLifeDuration;
}

namespace engine {
namespace {

bool ReadBand(DifficultyBand& band, const nlohmann::json& value, std::size_t index, FieldReader& reader) {
    const std::string where = "band " + std::to_string(index);
    if (!value.is_object()) return reader.Fail(where + " is not an object"), false;
    for (const char* key : {"fromLevel", "maxRayDistance", "speed", "rotationSpeed", "tailPartLifeDuration"})
        if (!value.contains(key)) return reader.Fail(where + " lacks \"" + key + "\""), false;
    for (const auto& [name, item] : value.items()) {
        const bool whole = name == "fromLevel" || name == "maxRayDistance";
        if (whole ? !item.is_number_integer() : !item.is_number())
            return reader.Fail(where + ": \"" + name + "\" wants " + (whole ? "a whole number" : "a number")),
                   false;
        if (name == "fromLevel")
            band.fromLevel = item.get<int>();
        else if (name == "maxRayDistance")
            band.maxRayDistance = item.get<int>();
        else if (name == "speed")
            band.speed = item.get<float>();
        else if (name == "rotationSpeed")
            band.rotationSpeed = item.get<float>();
        else if (name == "tailPartLifeDuration")
            band.tailPartLifeDuration = item.get<float>();
        else
            return reader.Fail(where + ": unknown key '" + name + "'"), false;
    }
    if (band.maxRayDistance < 1 || band.speed <= 0 || band.rotationSpeed <= 0 ||
        band.tailPartLifeDuration < 0)
        return reader.Fail(where + ": probe length and speeds must be above 0, the standing time at least 0"),
               false;
    return true;
}

} // namespace

bool FieldTraits<std::vector<DifficultyBand>>::Read(std::vector<DifficultyBand>& target,
                                                    const nlohmann::json& value, FieldReader& reader) {
    if (!value.is_array() || value.empty()) return reader.Fail("expected a non-empty array of bands"), false;
    std::vector<DifficultyBand> bands(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!ReadBand(bands[i], value[i], i, reader)) return false;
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
    for (const DifficultyBand& band : table)
        if (band.fromLevel <= uiLevel) picked = &band;
    return *picked;
}
