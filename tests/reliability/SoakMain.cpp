// soak [MATCHES] [--leak-kb N]: BotsArena matches in one process, each ended by the end screen's
// retry; reports the heap in use and resident memory after the first 50 and every error line. The
// check is on the heap the allocator counts as in use (the sanitised build's resident memory also
// holds its quarantine of freed blocks), and outside the sanitisers on resident memory too.
// --leak-kb keeps N kB more each match, a leak of the test's own, to see the check fail.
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

// Growth of `values` after the warm-up over their value at its end; prints one line.
double GrowthAfterWarmUp(const char* what, const std::vector<long>& values) {
    int warm = std::min(kWarmMatches, static_cast<int>(values.size())) - 1;
    long base = values[static_cast<std::size_t>(warm)];
    auto [low, high] = std::minmax_element(values.begin() + warm, values.end());
    double growth = static_cast<double>(*high - base) / static_cast<double>(std::max(base, 1L));
    std::printf("%s kB: first match %ld, match %d %ld, after it min %ld max %ld, last %ld (%+.2f%%)\n", what,
                values.front(), warm + 1, base, *low, *high, values.back(), growth * 100.0);
    return growth;
}

int Soak(int matches, long leakKbPerMatch, const fs::path& dir) {
    reliability::SoakResult r = reliability::RunSoak(matches, 3, (dir / "data").string(), leakKbPerMatch);
    for (const std::string& e : r.errors)
        std::printf("error: %s\n", e.c_str());
    std::printf("matches: %d in %.1f s wall (exit %d), error lines: %zu\n", r.matches, r.wallSeconds,
                r.exitCode, r.errors.size());
    std::string failures;
    if (r.exitCode != 0 || !r.errors.empty()) failures += " (an error or a non-zero exit)";
    if (r.matches < matches) failures += " (fewer matches than asked)";
    if (!r.heapKb.empty()) {
        if (GrowthAfterWarmUp("heap in use", r.heapKb) > kFlatWithin) failures += " (the heap in use grew)";
        double resident = GrowthAfterWarmUp("resident", r.residentKb);
        if (reliability::SanitizedBuild())
            std::printf(
                "(sanitised build: resident memory holds the quarantine of freed blocks; not checked)\n");
        else if (resident > kFlatWithin)
            failures += " (resident memory grew)";
    }
    std::printf("soak: %s\n", failures.empty() ? "ok" : ("FAILED" + failures).c_str());
    return failures.empty() ? 0 : 1;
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
    bool random = false;
    long leakKb = 0;
    int matches = 1000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--random")
            random = true;
        else if (arg == "--leak-kb" && i + 1 < argc)
            leakKb = std::atol(argv[++i]);
        else
            matches = std::atoi(argv[i]);
    }
    fs::path dir = fs::temp_directory_path() / ("ta-soak-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int code = random ? Random(matches, dir) : Soak(matches, leakKb, dir);
    fs::remove_all(dir);
    return code;
}
