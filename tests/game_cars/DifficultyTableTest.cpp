// The difficulty table: which band a displayed level plays, and a computer car made from a template
// taking its band's values, with the shipped table standing in for a missing or broken file.
#include "engine/assets/DefinitionCache.h"
#include "engine/assets/JsonFieldValue.h"
#include "engine/services/PreferenceStore.h"
#include "framework/core/save/LevelSave.h"
#include "game/cars/AIInputProvider.h"
#include "game/cars/CarsComponents.h"
#include "game/cars/DifficultyApplier.h"
#include "game/cars/SimpleCarMovement.h"
#include "game/trails/TailSpawner.h"
#include "game/trails/TrailsComponents.h"
#include "tests/framework_core/AssetsDirFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;
using TolvaneFramework::Core::SaveData::LevelSave;

// The bands start at 1, 4, 7 and 10, leaving levels between the starts, so a lookup that only
// matched exact starts would fail.
DifficultyTable FourBands() {
    DifficultyTable table;
    // The values in each row are fromLevel, maxRayDistance, speed, rotationSpeed and
    // tailPartLifeDuration, in that order.
    table.bands = {{1, 6, 3.0f, 5.0f, 2.0f},
                   {4, 7, 2.5f, 5.0f, 3.0f},
                   {7, 8, 2.0f, 6.0f, 4.0f},
                   {10, 9, 1.5f, 7.0f, 6.0f}};
    return table;
}

TEST(DifficultyTable, ALevelPlaysTheLastBandStartingAtOrBelowIt) {
    const DifficultyTable table = FourBands();
    // The band column holds the fromLevel of the expected band, not its index. For level 6 the
    // starts 1 and 4 qualify and 7 does not, so the answer is 4.
    const struct {
        int level;
        int band;
    } cases[] = {{1, 1},
                 {3, 1},
                 {4, 4},
                 {6, 4},
                 {7, 7},
                 {9, 7},
                 {10, 10},
                 {11, 10},
                 {500, 10},
                 // a level below the first band (a store that reads oddly) plays the first
                 {0, 1},
                 {-3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(table.ForLevel(c.level).fromLevel, c.band) << "level " << c.level;
}

// Reads the table the way the asset system does, collecting the failures.
struct Reader final : engine::FieldReader {
    // Failures are gathered instead of ending the read, which lets a test count how many reasons
    // one bad table produces.
    std::vector<std::string> failures;
    engine::Object* ResolveObject(const engine::FieldValue&) override { return nullptr; }
    void Fail(const std::string& why) override { failures.push_back(why); }
};

// The same values live in two places, the JSON asset and the code. This test fails as soon as one
// is edited without the other.
TEST(DifficultyTable, TheShippedFileHoldsTheBuiltInTable) {
    std::ifstream file(std::string(TA_SOURCE_ASSETS_DIR) + "/definitions/DifficultyTable.json");
    ASSERT_TRUE(file) << "assets/definitions/DifficultyTable.json";
    const nlohmann::json document = nlohmann::json::parse(file);
    Reader reader;
    std::vector<DifficultyBand> bands;
    // The field reader is called directly on the parsed JSON, so neither a world nor the asset
    // cache takes part.
    ASSERT_TRUE(engine::FieldTraits<std::vector<DifficultyBand>>::Read(
        bands, engine::JsonFieldValue(document["fields"]["bands"]), reader));
    EXPECT_EQ(bands, DifficultyTable::Shipped());
}

TEST(DifficultyTable, ABrokenTableFailsWholeWithOneReason) {
    // In order: an empty list, an object instead of a list, a missing field, a fractional ray
    // distance, text for a number, a negative speed, a first band that starts at 2, two bands with
    // the same start, and an unknown key.
    const char* broken[] = {
        R"([])",
        R"({"fromLevel": 1})",
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5}])",
        R"([{"fromLevel": 1, "maxRayDistance": 6.5, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2}])",
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": "fast", "rotationSpeed": 5, "tailPartLifeDuration": 2}])",
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": -1, "rotationSpeed": 5, "tailPartLifeDuration": 2}])",
        R"([{"fromLevel": 2, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2}])",
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2},
            {"fromLevel": 1, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2}])",
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2,
             "colour": 1}])",
    };
    for (const char* text : broken) {
        Reader reader;
        // The destination starts with known contents. If a failed read had stored even some of its
        // bands, the comparison at the end of the loop would show it.
        std::vector<DifficultyBand> bands = DifficultyTable::Shipped();
        EXPECT_FALSE(engine::FieldTraits<std::vector<DifficultyBand>>::Read(
            bands, engine::JsonFieldValue(nlohmann::json::parse(text)), reader))
            << text;
        // One reason per table is part of the contract, because a broken file should give a single
        // error line further up.
        EXPECT_THAT(reader.failures, SizeIs(1)) << text;
        EXPECT_EQ(bands, DifficultyTable::Shipped()) << text;
    }
}

// A computer car template with the applier, made through the asset system at a stored level.
class DifficultyApplierTest : public TolvaneFramework::Core::Testing::AssetsDirFixture {
protected:
    // The component types are registered before any template is made, since the JSON names them by
    // type.
    DifficultyApplierTest() : AssetsDirFixture({.preferences = true}) {
        RegisterCarsComponents();
        RegisterTrailsComponents();
        Write("catalogue.json", R"({"templates": {"Cars/AI": "templates/AI.json"},
                                    "definitions": {"Difficulty/Table": "definitions/Difficulty.json"}})");
        // Each tuned field starts at 9, a value the bands written in the next test never use for
        // those fields, so a 9 in the result means the applier did not write it. The tail spawner
        // sits on a child object, so the applier has to reach below the car's root.
        Write("templates/AI.json", R"({"objects": [
            {"id": 1, "name": "AICar", "components": [
                {"type": "SimpleCarMovement", "fields": {"speed": 9, "rotationSpeed": 9}},
                {"type": "AIInputProvider", "fields": {"maxRayDistance": 9}},
                {"type": "DifficultyApplier", "fields": {"table": "Difficulty/Table"}}]},
            {"id": 2, "name": "Trail", "parent": 1, "components": [
                {"type": "TailSpawner", "fields": {"_tailPartLifeDuration": 9}}]}]})");
    }

    void WriteTable(const std::string& bands) {
        Write("definitions/Difficulty.json",
              R"({"type": "DifficultyTable", "fields": {"bands": )" + bands + "}}");
    }
    // The values the car made at this displayed level drives with.
    DifficultyBand CarAt(int uiLevel) {
        // The save counts levels from zero and the display from one: displayed level 10 is stored
        // as 9.
        LevelSave::SetLevel(uiLevel - 1);
        auto made = assets->InstantiateAsync("Cars/AI");
        // One frame is enough for the request to finish, and the result is read only after it.
        Step();
        EXPECT_TRUE(made.IsDone());
        engine::GameObject* car = made.Result().Get();
        // Without a car, an empty band is returned, so the caller's comparison reports the failure
        // and no null pointer is followed.
        if (!car) return {};
        // The first value is the level that was asked for, not the start of the band that was
        // used. Expected bands therefore carry the level too, as in the band with 9 for level 9.
        return {uiLevel, car->GetComponent<AIInputProvider>()->maxRayDistance,
                car->GetComponent<SimpleCarMovement>()->speed,
                car->GetComponent<SimpleCarMovement>()->rotationSpeed,
                car->GetComponentInChildren<TailSpawner>()->TailPartLifeDuration()};
    }
    // Error lines about the table (the bare template's car lacks a body and a segment template, which
    // its components report too).
    std::vector<std::string> TableErrors() const {
        std::vector<std::string> lines;
        // The filter matches the word in the file name as well as in the type names, so it catches
        // both load errors and field errors.
        for (const std::string& line : Errors())
            if (line.find("Difficulty") != std::string::npos) lines.push_back(line);
        return lines;
    }
    static DifficultyBand ShippedAt(int uiLevel) {
        // A table built with no file holds the shipped bands, which makes it the reference for the
        // fallback.
        DifficultyBand band = DifficultyTable().ForLevel(uiLevel);
        // The start is overwritten with the level so that the result compares equal to what CarAt
        // returns.
        band.fromLevel = uiLevel;
        return band;
    }
};

TEST_F(DifficultyApplierTest, ACarTakesTheValuesOfItsLevelsBand) {
    WriteTable(
        R"([{"fromLevel": 1, "maxRayDistance": 6, "speed": 3, "rotationSpeed": 5, "tailPartLifeDuration": 2},
                   {"fromLevel": 10, "maxRayDistance": 4, "speed": 2, "rotationSpeed": 7, "tailPartLifeDuration": 6}])");
    EXPECT_EQ(CarAt(1), (DifficultyBand{1, 6, 3.0f, 5.0f, 2.0f}));
    // Level 9 lies below the second band's start at 10, so it still plays the first band and level
    // 10 is the first to change.
    EXPECT_EQ(CarAt(9), (DifficultyBand{9, 6, 3.0f, 5.0f, 2.0f}));
    EXPECT_EQ(CarAt(10), (DifficultyBand{10, 4, 2.0f, 7.0f, 6.0f}));
    EXPECT_EQ(CarAt(40), (DifficultyBand{40, 4, 2.0f, 7.0f, 6.0f})) << "past the last band";
    EXPECT_TRUE(TableErrors().empty());
}

TEST_F(DifficultyApplierTest, AMissingOrBrokenFileIsOneErrorLineAndTheShippedValues) {
    const struct {
        const char* name;
        const char* file; // nullptr: no file at all
        // This is the text the error line must contain: the file name when the file cannot be read
        // or parsed, the field name when its contents are wrong.
        const char* named;
    } cases[] = {
        {"missing", nullptr, "Difficulty.json"},
        {"not JSON", R"({"type": "DifficultyTable", "fields": {"bands": [)", "Difficulty.json"},
        {"a bad band", R"({"type": "DifficultyTable", "fields": {"bands": [{"fromLevel": 1}]}})", "bands"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads the table afresh.
        std::filesystem::remove(Root() / "definitions/Difficulty.json");
        if (c.file) Write("definitions/Difficulty.json", c.file);
        // The restart follows the file change, so that a table loaded for the previous case is not
        // used again.
        Restart();
        // Clearing after the restart leaves only lines logged while this case makes its cars.
        log.Clear();
        EXPECT_EQ(CarAt(1), ShippedAt(1));
        EXPECT_EQ(CarAt(12), ShippedAt(12));
        // Two cars have been made by now, yet one line is expected: the failure is reported once
        // for the table, not once for each car.
        ASSERT_THAT(TableErrors(), SizeIs(1));
        EXPECT_THAT(TableErrors()[0], HasSubstr(c.named));
    }
}

} // namespace
