// What the player sees after the match ends in a crash: the car that hit a trail stays on the floor,
// one that drove off the edge falls away, and the camera keeps the arena in view either way. Played
// headless from the scene files with scripted steering; pictures judged by pixel statistics.
#include "engine/window/Window.h"
#include "tests/app/HostRunSupport.h"
#include "tests/gfx/Picture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

using gfxtest::Load;
using gfxtest::Picture;

// The spread of brightness over the band of the screen above the end screen's picture: the floor's
// checker cells give a clear spread; an empty void (the clear colour) gives none.
double SpreadAboveTheEndScreen(const Picture& picture) {
    double sum = 0.0, squares = 0.0;
    int count = 0;
    for (int y = picture.height / 10; y < picture.height * 3 / 10; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            const double luminance = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            sum += luminance;
            squares += luminance * luminance;
            ++count;
        }
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

// Pixels of the player's blue (the car; its trail has sunk by then) in the screen's middle band,
// between the end screen's picture and its button.
int PlayerBluePixels(const Picture& picture) {
    int count = 0;
    for (int y = picture.height * 4 / 10; y < picture.height * 7 / 10; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            count += p[2] - p[0] > 70 && p[2] - p[1] > 30 ? 1 : 0;
        }
    return count;
}

struct Crash {
    const char* name;
    const char* steering; // input lines after the start press
    bool ground;          // the player's car drives off the edge rather than into its own trail
    double lookAfter;     // seconds after the death at which the picture is taken
};

void PrintTo(const Crash& c, std::ostream* out) {
    *out << c.name;
}

class CrashView : public ::testing::TestWithParam<Crash> {};

TEST_P(CrashView, TheCarStaysOnTheFloorOrFallsAwayAndTheArenaStaysInView) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    const Crash& crash = GetParam();
    apptest::TempDir dir;
    const std::string input =
        dir.Write("steer.jsonl", std::string("{\"time\": 2.5, \"press\": [270, 700]}\n") + crash.steering);

    // The first run finds when and where the player's car died.
    app::HostOptions o = apptest::Headless(dir, "data");
    o.scene = "Game";
    o.seed = 1;
    o.inputFile = input;
    o.seconds = 20.0;
    o.traceFile = dir.File("t.jsonl");
    ASSERT_EQ(apptest::RunInProcess(o).exitCode, app::kExitOk);
    json death, shrunk;
    for (const json& e : apptest::TraceEvents(o.traceFile)) {
        if (e["event"] == "death" && e["player"] == true) death = e;
        if (e["event"] == "shrunk" && e["car"] == death.value("car", "")) shrunk = e;
    }
    ASSERT_FALSE(death.is_null()) << "the steering no longer ends in the player's death";
    ASSERT_EQ(death["ground"], crash.ground);
    if (!crash.ground) {
        // Shrunk away where it crashed, on the floor (the car's middle stands a quarter unit up).
        ASSERT_FALSE(shrunk.is_null());
        EXPECT_NEAR(shrunk["y"].get<double>(), 0.25, 0.05);
        EXPECT_NEAR(shrunk["x"].get<double>(), death["x"].get<double>(), 0.5);
        EXPECT_NEAR(shrunk["z"].get<double>(), death["z"].get<double>(), 0.5);
    }

    // The same run again, seen some seconds after the death.
    o.dataDir = dir.File("again");
    o.traceFile.clear();
    o.seconds = death["time"].get<double>() + crash.lookAfter + 0.5;
    o.screenshotFile = dir.File("after.png");
    o.screenshotAt = death["time"].get<double>() + crash.lookAfter;
    ASSERT_EQ(apptest::RunInProcess(o).exitCode, app::kExitOk);
    const Picture picture = Load(o.screenshotFile);
    ASSERT_EQ(picture.width, app::HostOptions::kDefaultWidth);
    EXPECT_GT(SpreadAboveTheEndScreen(picture), 0.01) << "the arena's floor is in view";
    if (crash.ground) {
        EXPECT_LT(PlayerBluePixels(picture), 50) << "the car fell away from the rim";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashView,
    ::testing::Values(
        // Straight on, then a tight loop back across its own trail.
        Crash{"IntoItsOwnTrail",
              "{\"time\": 4.5, \"stick\": [1, 0]}\n{\"time\": 5.0, \"stick\": [0, -1]}\n"
              "{\"time\": 5.5, \"stick\": [-1, 0]}\n{\"time\": 6.0, \"stick\": [0, 1]}\n",
              false, 2.0},
        // Full stick toward -z: the car on the slot by the z = 0 edge turns and drives off it.
        Crash{"OffTheEdge", "{\"time\": 2.6, \"stick\": [0, -1]}\n", true, 6.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
