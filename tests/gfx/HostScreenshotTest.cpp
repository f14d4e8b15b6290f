// A headless run's screenshot: a real picture of the match (judged by pixel statistics, never by
// exact pixels), drawn offscreen with no display.
#include "engine/core/Random.h"
#include "engine/window/Window.h"
#include "tests/app/HostRunSupport.h"
#include "tests/gfx/Picture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using gfxtest::Load;
using gfxtest::Picture;

TEST(HostScreenshot, AHeadlessRunWritesAPictureOfTheMatchUnderWay) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    app::HostOptions options = apptest::Headless(dir, "data");
    options.screenshotFile = dir.File("shot.png");
    options.screenshotAt = 6.0;
    const apptest::Outcome run = apptest::RunInProcess(options);
    ASSERT_EQ(run.exitCode, 0) << run.printed;

    const Picture picture = Load(options.screenshotFile);
    ASSERT_EQ(picture.width, app::HostOptions::kDefaultWidth);
    ASSERT_EQ(picture.height, app::HostOptions::kDefaultHeight);

    // Not blank: many colours, a spread of brightness, and no one colour over most of the picture.
    std::set<int> colours;
    double sum = 0.0, squares = 0.0;
    std::map<int, int> counts;
    const std::size_t pixels = picture.rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &picture.rgb[i * 3];
        const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        colours.insert(key);
        ++counts[key];
        const double luminance = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        sum += luminance;
        squares += luminance * luminance;
    }
    const double mean = sum / static_cast<double>(pixels);
    const double spread = std::sqrt(std::max(0.0, squares / static_cast<double>(pixels) - mean * mean));
    int largest = 0;
    for (const auto& [key, count] : counts)
        largest = std::max(largest, count);
    EXPECT_GT(colours.size(), 40u);
    EXPECT_GT(spread, 0.02);
    EXPECT_LT(static_cast<double>(largest) / static_cast<double>(pixels), 0.6);
    EXPECT_GT(mean, 0.5) << "a bright picture";
}

// The width of the dark "Tap to start" prompt in the band below the arena, in pixels; 0 without it.
int PromptWidth(const Picture& picture) {
    int left = picture.width, right = -1;
    for (int y = picture.height * 74 / 100; y < picture.height * 88 / 100; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)];
            if (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] < 100.0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right >= left ? right - left + 1 : 0;
}

TEST(HostScreenshot, TheStartPromptPulsesInPicturesTakenTenthsOfASecondApart) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    // The start screen shows from about 2.5 s; its pulse waits a second, then punches for one.
    std::vector<int> widths;
    for (int tenth = 30; tenth <= 46; tenth += 2) {
        app::HostOptions options = apptest::Headless(dir, "data");
        options.screenshotFile = dir.File("prompt.png");
        options.screenshotAt = tenth / 10.0;
        options.seconds = tenth / 10.0 + 0.05;
        options.seed = engine::Random::kDefaultSeed;
        ASSERT_EQ(apptest::RunInProcess(options).exitCode, 0);
        widths.push_back(PromptWidth(Load(options.screenshotFile)));
        ASSERT_GT(widths.back(), 0) << "no prompt at " << tenth / 10.0 << " s";
    }
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
    EXPECT_GT(*widest, *narrowest * 5 / 4)
        << "the prompt keeps one size: " << ::testing::PrintToString(widths);
    int changes = 0;
    for (std::size_t i = 1; i < widths.size(); ++i)
        changes += widths[i] != widths[i - 1] ? 1 : 0;
    EXPECT_GE(changes, 3) << "pictures 0.2 s apart mostly differ while it pulses";
}

// Pixels in the outlines' magenta, which nothing else in the game is drawn in.
int OutlinePixels(const Picture& picture) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        count += picture.rgb[i] > 180 && picture.rgb[i + 1] < 90 && picture.rgb[i + 2] > 110 ? 1 : 0;
    return count;
}

TEST(HostScreenshot, DebugLinesDrawTheOutlineOfEveryCollider) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    int outlines[2] = {0, 0};
    for (bool debugLines : {false, true}) {
        app::HostOptions options = apptest::Headless(dir, debugLines ? "lines" : "plain");
        options.screenshotFile = dir.File("shot.png");
        options.screenshotAt = 4.0;
        options.seconds = 4.0;
        options.debugLines = debugLines;
        options.seed = engine::Random::kDefaultSeed;
        ASSERT_EQ(apptest::RunInProcess(options).exitCode, 0);
        outlines[debugLines ? 1 : 0] = OutlinePixels(Load(options.screenshotFile));
    }
    EXPECT_LT(outlines[0], 50);
    EXPECT_GT(outlines[1], 1000) << "the car's box, its trigger spheres and the floor, outlined";
}

double RelativeLuminance(const unsigned char* p) {
    const auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast of a label's glyphs with the part of their background nearest to them in brightness,
// over a box of the picture (fractions from the top-left): the glyphs are the rarer extreme.
double LabelContrast(const Picture& picture, float left, float top, float right, float bottom) {
    std::vector<double> shades;
    for (int y = static_cast<int>(top * picture.height); y < static_cast<int>(bottom * picture.height); ++y)
        for (int x = static_cast<int>(left * picture.width); x < static_cast<int>(right * picture.width); ++x)
            shades.push_back(
                RelativeLuminance(&picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)]));
    std::sort(shades.begin(), shades.end());
    const std::size_t n = shades.size();
    const double median = shades[n / 2], darkest = shades[n / 50], brightest = shades[n * 49 / 50];
    const bool darkGlyphs = median - darkest > brightest - median;
    const double glyphs = darkGlyphs ? darkest : brightest;
    std::vector<double> background;
    for (double shade : shades)
        if (darkGlyphs ? shade > (glyphs + median) / 2 : shade < (glyphs + median) / 2)
            background.push_back(shade);
    const double nearest =
        darkGlyphs ? background[background.size() / 10] : background[background.size() * 9 / 10];
    return (std::max(glyphs, nearest) + 0.05) / (std::min(glyphs, nearest) + 0.05);
}

// White pixels in a box of the picture, in pixels from the top-left: every channel above `above`.
int WhitePixels(const Picture& picture, int left, int top, int right, int bottom, int above = 245) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned char* p = &picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)];
            count += p[0] > above && p[1] > above && p[2] > above ? 1 : 0;
        }
    return count;
}

// A lost match (the car held right until it leaves the floor) ends on the dimmed failure screen: the
// level label reads at 4.5:1 or better, the failure's cross is red, apart from the success's warm
// yellow, and the stick, still held, is not drawn over the result.
TEST(HostScreenshot, OnTheFailureScreenTheLevelLabelReadsTheCrossIsRedAndNoStickShows) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    app::HostOptions options = apptest::Headless(dir, "data");
    options.seed = engine::Random::kDefaultSeed; // a match in which the car reaches the edge
    options.inputFile = dir.Write("lose.jsonl", "{\"time\": 2.5, \"press\": [270, 200]}\n"
                                                "{\"time\": 4.0, \"down\": [270, 800]}\n"
                                                "{\"time\": 4.1, \"move\": [470, 800]}\n");
    options.seconds = 13.0;
    options.screenshotFile = dir.File("failure.png");
    const apptest::Outcome run = apptest::RunInProcess(options);
    ASSERT_EQ(run.exitCode, 0) << run.printed;
    ASSERT_NE(run.printed.find("outcome=Lose"), std::string::npos) << run.printed;
    const Picture picture = Load(options.screenshotFile);
    EXPECT_GE(LabelContrast(picture, 0.35f, 0.035f, 0.65f, 0.09f), 4.5);

    // The cross sits at the middle of the screen's upper half.
    int red = 0, yellow = 0;
    for (int y = picture.height * 30 / 100; y < picture.height * 45 / 100; ++y)
        for (int x = picture.width * 35 / 100; x < picture.width * 65 / 100; ++x) {
            const unsigned char* p = &picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)];
            red += p[0] > 180 && p[1] < 110 && p[2] < 110 ? 1 : 0;
            yellow += p[0] > 200 && p[1] > 180 && p[2] < 170 ? 1 : 0;
        }
    EXPECT_GT(red, 1000);
    EXPECT_LT(yellow, 100);

    // The drag began at (270, 160) from the top-left; its white knob would sit a handle's range (100
    // pixels) to the right, 70 pixels across.
    EXPECT_LT(WhitePixels(picture, 335, 125, 405, 195, 200), 50) << "the stick's knob over the end screen";
}

// The settings panel (opened by the gear) after a tap on the vibration toggle: its knob sits on the
// left of a grey "OFF" track, the sound toggle's on the right of its green "ON" one.
TEST(HostScreenshot, TheSettingsTogglesShowTheirStateByTheirKnob) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    app::HostOptions options = apptest::Headless(dir, "data");
    options.seed = engine::Random::kDefaultSeed;
    options.inputFile = dir.Write("settings.jsonl", "{\"time\": 2.5, \"press\": [485, 905]}\n"
                                                    "{\"time\": 3.0, \"press\": [365, 518]}\n");
    options.seconds = 3.3;
    options.screenshotFile = dir.File("settings.png");
    ASSERT_EQ(apptest::RunInProcess(options).exitCode, 0);
    const Picture picture = Load(options.screenshotFile);
    // The toggles' tracks span x 311 to 419; vibration's y 416 to 468, sound's 491 to 543.
    EXPECT_GT(WhitePixels(picture, 311, 416, 365, 468), 800) << "vibration's knob on the left: off";
    EXPECT_LT(WhitePixels(picture, 365, 416, 419, 468), 300);
    EXPECT_GT(WhitePixels(picture, 365, 491, 419, 543), 800) << "sound's knob on the right: on";
    EXPECT_LT(WhitePixels(picture, 311, 491, 365, 543), 300);
}

TEST(HostScreenshot, WithoutAtThePictureIsOfTheRunsLastFrame) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    app::HostOptions options = apptest::Headless(dir, "data");
    options.frames = 3;
    options.screenshotFile = dir.File("last.png");
    const apptest::Outcome run = apptest::RunInProcess(options);
    ASSERT_EQ(run.exitCode, 0) << run.printed;
    EXPECT_EQ(Load(options.screenshotFile).width, app::HostOptions::kDefaultWidth);
}

TEST(HostScreenshot, AFileThatCannotBeWrittenIsExitStatusOneAndTheRunStillEnds) {
    if (!engine::window::Window::OffscreenAvailable())
        GTEST_SKIP()
            << "no offscreen GL context here (SDL's offscreen video driver on EGL); no picture to test";
    apptest::TempDir dir;
    app::HostOptions options = apptest::Headless(dir, "data");
    options.frames = 2;
    options.screenshotFile = dir.File("no/such/dir/shot.png");
    engine::LogCapture log;
    const apptest::Outcome run = apptest::RunInProcess(options);
    EXPECT_EQ(run.exitCode, app::kExitFileProblem);
    EXPECT_NE(run.printed.find("summary: "), std::string::npos);
    EXPECT_TRUE(log.Contains("cannot write the file"));
}

} // namespace
