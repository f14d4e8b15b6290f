// A BotsArena match in which a computer car eats the booster, read back from the trace.
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A meal needs a car to cross the booster's spot, which some matches never do; seeds are tried in order.
constexpr std::uint64_t kSeedsToTry = 40;

// The first event of that kind, or null.
json First(const std::vector<json>& events, const std::string& kind) {
    for (const json& e : events)
        if (e["event"] == kind) return e;
    return nullptr;
}

// The trace of the first BotsArena match in which the booster is eaten with time left for its return.
std::vector<json> MatchWithAMeal(const TempDir& dir) {
    const std::string input = dir.Write("start.jsonl", "{\"time\": 2.5, \"press\": [270, 700]}\n");
    for (std::uint64_t seed = 1; seed <= kSeedsToTry; ++seed) {
        app::HostOptions o = Headless(dir, "data" + std::to_string(seed));
        o.scene = "BotsArena";
        o.inputFile = input;
        o.untilOutcome = true;
        o.seed = seed;
        o.traceFile = dir.File("t" + std::to_string(seed) + ".jsonl");
        if (RunInProcess(o).exitCode != app::kExitOk) continue;
        std::vector<json> events = TraceEvents(o.traceFile);
        const json consume = First(events, "consume");
        const json end = First(events, "end");
        if (!consume.is_null() && !end.is_null() &&
            end["time"].get<double>() > consume["time"].get<double>() + 6)
            return events;
    }
    return {};
}

// The standing time the computer car's template gives its trail.
double TemplateLifeDuration() {
    json car = json::parse(ReadFile(app::FindAssetsRoot() + "/templates/AICar.json"));
    for (const json& object : car["objects"])
        for (const json& component : object.value("components", json::array()))
            if (component["type"] == "TailSpawner") return component["fields"]["_tailPartLifeDuration"];
    return -1.0;
}

TEST(
    BoosterRun,
    AComputerCarEatsTheBoosterWithItsEffectItsTrailStandsATenthLongerAndTheBoosterComesHomeFiveSecondsLater) {
    TempDir dir;
    const std::vector<json> events = MatchWithAMeal(dir);
    ASSERT_FALSE(events.empty()) << "no BotsArena match of seeds 1 to " << kSeedsToTry << " has a meal";

    const json place = First(events, "place");
    const json consume = First(events, "consume");
    const json boost = First(events, "boost");
    const json park = First(events, "park");
    const json restore = First(events, "restore");
    const json effect = First(events, "eat_effect");
    ASSERT_FALSE(place.is_null() || boost.is_null() || park.is_null() || restore.is_null());
    // The scene gives the booster its eat effect, which plays with the meal's first physics step.
    ASSERT_FALSE(effect.is_null());
    EXPECT_EQ(effect["item"], "Booster");
    EXPECT_EQ(effect["time"], boost["time"]);

    EXPECT_EQ(consume["item"], "Booster");
    EXPECT_EQ(std::string(consume["car"]).rfind("AICar", 0), 0u);
    EXPECT_EQ(boost["car"], consume["car"]);
    EXPECT_NEAR(boost["duration"].get<double>(), TemplateLifeDuration() + 0.1, 1e-4);
    // The effect comes within a physics step of the meal; the swallow takes 0.3 s.
    EXPECT_LE(boost["time"].get<double>() - consume["time"].get<double>(), kFrame + 1e-4);
    EXPECT_NEAR(park["time"].get<double>() - consume["time"].get<double>(), 0.3, 2 * kFrame);
    EXPECT_NEAR(restore["time"].get<double>() - park["time"].get<double>(), 5.0, kFrame + 1e-4);
    for (const char* axis : {"x", "y", "z"})
        EXPECT_EQ(restore[axis], place[axis]) << axis;
    EXPECT_EQ(place["y"], 1.0);
}

} // namespace
