// The stored level as the real host meets it on disk: numbers below 0, at the int range's end and
// beyond it, read and advanced by a won match.
#include "engine/services/DataDirectory.h"
#include "engine/services/PreferenceStore.h"
#include "tests/app/HostRunSupport.h"
#include "tests/support/TestRig.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// One run of the host against a file that already holds a level. The summary shows the level after
// the one read, so a stored 4 shows 5, and a win first adds one to both: 5 in the file, 6 shown.
// At INT_MAX both stay where they are.
struct StoredLevelCase {
    const char* name;
    long long stored;     // written straight into the file
    bool win;             // the run plays its BotsArena match to the win
    // Wider than int because the file keeps what was written: without a win, 99999999999 must
    // still be there after the run.
    long long levelAfter; // what the file holds after the run
    int shownAfter;       // the summary's level
    // In the order they are logged. PREFS stands for the file's path, which is known only once the
    // test has made its directory.
    std::vector<std::string> warnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's bytes.
void PrintTo(const StoredLevelCase& c, std::ostream* out) {
    *out << c.name;
}

class HostStoredLevel : public ::testing::TestWithParam<StoredLevelCase> {};

// Puts the value in with plain SQL, so a number no int can hold gets into the file as it is. The
// inner block ends the rig before the second connection opens.
void WriteStoredLevel(const std::string& path, long long level) {
    {
        testrig::Rig rig({.preferencesFile = path}, testrig::StartLater{}); // makes the file and its table
        ASSERT_TRUE(rig.Preferences().IsPersistent());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "INSERT OR REPLACE INTO prefs (key, value) VALUES ('Level', " + std::to_string(level) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Reads 64 bits, so a value beyond the int range comes back whole. If the file, the query or the
// row is missing the result is -1, which no case expects, so a failed read cannot pass for a kept
// level.
long long ReadStoredLevel(const std::string& path) {
    sqlite3* db = nullptr;
    long long level = -1;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Level'", -1, &select, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW)
        level = sqlite3_column_int64(select, 0);
    // Finalize comes before close, since SQLite refuses to close a connection that still has a
    // statement. Both calls accept null, so the failure paths end here too.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return level;
}

TEST_P(HostStoredLevel, ReadsAsAWholeLevelFromZeroToTheLargestIntWithOneWarning) {
    const StoredLevelCase& c = GetParam();
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    const std::string prefs = (fs::path(o.dataDir) / engine::kPreferencesFileName).string();
    WriteStoredLevel(prefs, c.stored);
    o.scene = "BotsArena";
    o.seed = 3;
    o.traceFile = dir.File("t.jsonl");
    if (c.win) {
        o.inputFile = dir.Write("start.jsonl", "{\"time\": 2.5, \"press\": [270, 700]}\n");
        o.untilOutcome = true;
    } else {
        // Without a win the run ends by time, and the stored value must come through it unchanged.
        o.seconds = 3;
    }
    apptest::Outcome run = RunInProcess(o);
    EXPECT_EQ(run.exitCode, app::kExitOk) << run.printed;
    // The space after the number keeps level=5 from matching level=50.
    EXPECT_NE(run.printed.find("level=" + std::to_string(c.shownAfter) + " "), std::string::npos)
        << run.printed;
    std::vector<std::string> warnings;
    // Takes in errors as well as warnings, and the whole list is compared, so a repeated or
    // unexpected line fails the case.
    for (const json& e : TraceEvents(o.traceFile))
        if (e["event"] == "log" && e["level"] != "info") warnings.push_back(e["message"]);
    std::vector<std::string> expected = c.warnings;
    for (std::string& line : expected)
        if (line.find("PREFS") != std::string::npos) line.replace(line.find("PREFS"), 5, prefs);
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(ReadStoredLevel(prefs), c.levelAfter);
}

const std::string kAtLargest =
    "LevelSave: the level has reached the largest int, 2147483647; it advances no further";

// The last case draws two warnings: 99999999999 is first read as 2147483647, and that level is
// then reported as the largest.
INSTANTIATE_TEST_SUITE_P(
    Levels, HostStoredLevel,
    ::testing::Values(
        StoredLevelCase{"Four", 4, false, 4, 5, {}}, StoredLevelCase{"FourWon", 4, true, 5, 6, {}},
        StoredLevelCase{
            "BelowZero", -5, false, -5, 1, {"LevelSave: the stored level -5 is below 0; read as 0"}},
        StoredLevelCase{
            "BelowZeroWon", -5, true, 1, 2, {"LevelSave: the stored level -5 is below 0; read as 0"}},
        StoredLevelCase{"LargestInt", INT_MAX, false, INT_MAX, INT_MAX, {kAtLargest}},
        StoredLevelCase{"LargestIntWon", INT_MAX, true, INT_MAX, INT_MAX, {kAtLargest}},
        StoredLevelCase{
            "BeyondTheIntRange",
            99999999999LL,
            false,
            99999999999LL,
            INT_MAX,
            {"Preferences PREFS: 'Level' holds 99999999999, beyond the int range; read as 2147483647",
             kAtLargest}}),
    [](const ::testing::TestParamInfo<StoredLevelCase>& info) { return std::string(info.param.name); });

} // namespace
