// soak [MATCHES]: BotsArena matches in one process, each ended by the end screen's retry; reports
// resident memory after the first 50 and every error line.
// soak --random [MATCHES]: matches driven by random input; each must end in Win or Lose or run out
// its time, with no error line.
#include "tests/reliability/SoakRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWarmMatches = 50;
constexpr double kFlatWithin = 0.05;
constexpr double kRandomMatchSeconds = 90.0;

int Soak(int matches, const fs::path& dir) {
    reliability::SoakResult r = reliability::RunSoak(matches, 3, (dir / "data").string());
    for (const std::string& e : r.errors)
        std::printf("error: %s\n", e.c_str());
    std::printf("matches: %d in %.1f s wall (exit %d), error lines: %zu\n", r.matches, r.wallSeconds,
                r.exitCode, r.errors.size());
    bool ok = r.exitCode == 0 && r.errors.empty() && r.matches >= matches;
    int warm = std::min(kWarmMatches, r.matches) - 1;
    if (warm >= 0) {
        long base = r.residentKb[static_cast<std::size_t>(warm)];
        auto [low, high] = std::minmax_element(r.residentKb.begin() + warm, r.residentKb.end());
        double growth = static_cast<double>(*high - base) / static_cast<double>(base);
        std::printf(
            "resident kB: first match %ld, match %d %ld, after it min %ld max %ld, last %ld (%+.2f%%)\n",
            r.residentKb.front(), warm + 1, base, *low, *high, r.residentKb.back(), growth * 100.0);
        ok = ok && growth <= kFlatWithin;
    }
    std::printf("%s\n", ok ? "soak: ok" : "soak: FAILED");
    return ok ? 0 : 1;
}

int Random(int matches, const fs::path& dir) {
    int wins = 0, losses = 0, timeOuts = 0, bad = 0;
    std::string input = (dir / "random.jsonl").string();
    for (int i = 0; i < matches; ++i) {
        reliability::RandomMatch m = reliability::RunRandomMatch(
            static_cast<std::uint64_t>(i), kRandomMatchSeconds, (dir / "data").string(), input);
        bool timedOut = m.outcome == "none" && m.gameSeconds >= kRandomMatchSeconds - 0.01;
        if (m.outcome == "Win") ++wins;
        if (m.outcome == "Lose") ++losses;
        if (timedOut) ++timeOuts;
        bool ok =
            m.exitCode == 0 && m.errors.empty() && (m.outcome == "Win" || m.outcome == "Lose" || timedOut);
        if (!ok) {
            ++bad;
            std::printf("seed %d: exit %d outcome %s at %.2f s\n", i, m.exitCode, m.outcome.c_str(),
                        m.gameSeconds);
            for (const std::string& e : m.errors)
                std::printf("  error: %s\n", e.c_str());
        }
    }
    std::printf("random matches: %d, Win %d, Lose %d, time out %d, bad %d\n", matches, wins, losses, timeOuts,
                bad);
    return bad == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    bool random = argc > 1 && std::string(argv[1]) == "--random";
    int countArg = random ? 2 : 1;
    int matches = argc > countArg ? std::atoi(argv[countArg]) : 1000;
    fs::path dir = fs::temp_directory_path() / ("ta-soak-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int code = random ? Random(matches, dir) : Soak(matches, dir);
    fs::remove_all(dir);
    return code;
}
