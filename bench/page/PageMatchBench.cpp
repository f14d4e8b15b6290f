// The match frame alone, timed frame by frame: the Game scene with one press (the web test's match)
// and the match bench's BotsArena matches, each booted headless as MatchBench boots them, repeated.
// Plain C++ with no benchmark library, so the web build makes it with the page's own compiler
// flags and node runs it (scripts/web-bench): the page's code without a browser, GPU or throttle.
// The first repetition warms the engine up (V8 compiles hot functions again, optimised, while they
// run) and is shown but left out of the summary.
// usage: PageMatchBench [--repetitions N] [--seed S] [--bots N]
#include "bench/match/MatchRig.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kFrameCap = 60 * 300; // the host's five-minute cap

struct Options {
    int repetitions = 6;
    std::uint64_t gameSeed = 7;
    int botsMatches = 10; // BotsArena seeds 1 to N
};

bool ParsePositive(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        long value = 0;
        if (!ParsePositive(argv[i + 1], value)) return false;
        if (std::strcmp(argv[i], "--repetitions") == 0)
            options.repetitions = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--seed") == 0)
            options.gameSeed = static_cast<std::uint64_t>(value);
        else if (std::strcmp(argv[i], "--bots") == 0)
            options.botsMatches = static_cast<int>(value);
        else
            return false;
    }
    return argc % 2 == 1; // every option has its value
}

// One match's frames, from the press to the outcome, each in microseconds.
std::vector<double> PlayTimed(const std::string& scene, std::uint64_t seed) {
    std::vector<double> frames;
    matchbench::MatchRig rig(scene, seed);
    if (!rig.BootAndPress()) {
        std::fprintf(stderr, "PageMatchBench: %s seed %llu never reached Start\n", scene.c_str(),
                     static_cast<unsigned long long>(seed));
        return frames;
    }
    frames.reserve(4096);
    for (std::int64_t frame = 0; !rig.Ended() && frame < kFrameCap; ++frame) {
        const Clock::time_point start = Clock::now();
        rig.Step();
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return frames;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The q-quantile by the nearest rank.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

struct Repetition {
    double gameMean = 0, gameMedian = 0, gameP95 = 0, botsMean = 0;
    std::size_t gameFrames = 0, botsFrames = 0;
};

void PrintSpread(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-28s median %7.2f us  range %7.2f to %7.2f  (%zu repetitions)\n", what,
                Quantile(values, 0.5), values.front(), values.back(), values.size());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: PageMatchBench [--repetitions N] [--seed S] [--bots N]\n");
        return 2;
    }
    std::vector<Repetition> repetitions;
    for (int rep = 0; rep <= options.repetitions; ++rep) {
        Repetition result;
        const std::vector<double> game = PlayTimed("Game", options.gameSeed);
        result.gameFrames = game.size();
        result.gameMean = Mean(game);
        result.gameMedian = Quantile(game, 0.5);
        result.gameP95 = Quantile(game, 0.95);
        std::vector<double> bots;
        for (int seed = 1; seed <= options.botsMatches; ++seed) {
            const std::vector<double> match = PlayTimed("BotsArena", static_cast<std::uint64_t>(seed));
            bots.insert(bots.end(), match.begin(), match.end());
        }
        result.botsFrames = bots.size();
        result.botsMean = Mean(bots);
        std::printf("%s %d: Game seed %llu %zu frames, mean %.2f us, median %.2f, p95 %.2f; "
                    "BotsArena %d matches %zu frames, mean %.2f us\n",
                    rep == 0 ? "warm-up" : "repetition", rep,
                    static_cast<unsigned long long>(options.gameSeed), result.gameFrames, result.gameMean,
                    result.gameMedian, result.gameP95, options.botsMatches, result.botsFrames,
                    result.botsMean);
        std::fflush(stdout);
        if (rep > 0) repetitions.push_back(result);
    }
    if (repetitions.empty()) return 0;
    std::vector<double> gameMeans, gameP95s, botsMeans;
    for (const Repetition& rep : repetitions) {
        gameMeans.push_back(rep.gameMean);
        gameP95s.push_back(rep.gameP95);
        botsMeans.push_back(rep.botsMean);
    }
    PrintSpread("Game frame, mean:", gameMeans);
    PrintSpread("Game frame, p95:", gameP95s);
    PrintSpread("BotsArena frame, mean:", botsMeans);
    return repetitions.front().gameFrames > 0 && repetitions.front().botsFrames > 0 ? 0 : 1;
}
