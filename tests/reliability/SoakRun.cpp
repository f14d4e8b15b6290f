/*
 * Plays the real game inside the calling process through app::RunHost and gathers what happened
 * into plain result structs. RunSoak and RunRandomMatch follow the same path: write the input as a
 * file of JSON lines, add a log listener, run the host with the console off, then remove the
 * listener. The soak takes its measurements from inside the listener while the game runs; a random
 * match reads its outcome afterwards from the summary line the host printed. The listener and the
 * console switch belong to engine::Log, not to one run, so runs go one after another.
 */
#include "tests/reliability/SoakRun.h"

#include "app/Host.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TA_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature; the test is nested because a preprocessor without that
// macro could not parse the call on the #elif line.
#define TA_SOAK_ASAN 1
#endif
#endif
#ifdef TA_SOAK_ASAN
// The sanitizer's own count of the bytes in blocks handed out and not yet freed (GCC ships no header
// for its allocator interface; the runtime exports it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {
namespace {

using nlohmann::json;

// The end screen's button centre on the 540 x 960 headless screen; in Start the same press starts
// the match.
constexpr float kEndButtonX = 270.0f;
constexpr float kEndButtonY = 240.0f;

// Game seconds a BotsArena match with its end screen takes at most, for the run's time bound.
constexpr double kSecondsPerMatch = 45.0;

std::string Printed(std::FILE* out) {
    std::rewind(out);
    std::string printed;
    std::array<char, 512> buffer{};
    // fread gives 0 at the end of the file, which ends the loop; a short last chunk adds just its
    // n bytes.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), out))
        printed.append(buffer.data(), n);
    return printed;
}

// "key=value" from the run's summary line.
std::string SummaryField(const std::string& printed, const std::string& key) {
    // The leading space makes the whole key match, so "seconds" is not found inside
    // "game_seconds"; rfind takes the last match, past earlier output.
    std::size_t at = printed.rfind(" " + key + "=");
    if (at == std::string::npos) return "";
    // Skips the space, the key and the "=": in "summary: outcome=none level=1" the match is at 8,
    // the value starts at 8 + 7 + 2 = 17 and ends before the space at 21.
    at += key.size() + 2;
    return printed.substr(at, printed.find_first_of(" \n", at) - at);
}

} // namespace

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // statm counts pages: with 4096-byte pages, 250 resident pages give 1000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUseKb() {
#ifdef TA_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // uordblks leaves out blocks that malloc maps on their own, so hblkhd is added to count large
    // allocations too.
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

bool SanitizedBuild() {
#ifdef TA_SOAK_ASAN
    return true;
#else
    return false;
#endif
}

// The count asked for sets only the length of the run, so result.matches can end below or above
// it.
SoakResult RunSoak(int matches, std::uint64_t seed, const std::string& dataDir, long leakKbPerMatch) {
    SoakResult result;
    std::vector<std::unique_ptr<char[]>> kept; // the deliberate leak: held, written, never used
    int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) result.errors.emplace_back(message);
        if (message.find("Publishing SDK: level_started") != std::string_view::npos) {
            ++result.matches;
            if (leakKbPerMatch > 0) {
                // The block is added before the samples below, so they include it: at 100 kB a
                // match, the 50th sample holds 5000 kB of it.
                const std::size_t bytes = static_cast<std::size_t>(leakKbPerMatch) * 1024;
                kept.push_back(std::make_unique<char[]>(bytes));
                std::fill_n(kept.back().get(), bytes, static_cast<char>(result.matches));
            }
            result.residentKb.push_back(ResidentKb());
            result.heapKb.push_back(HeapInUseKb());
        }
    });
    double seconds = matches * kSecondsPerMatch;
    std::string inputFile = dataDir + "-presses.jsonl";
    {
        // The scope closes the stream, so every press is on disk before the host is given the
        // file.
        std::ofstream input(inputFile);
        for (int i = 0; i < static_cast<int>(seconds); ++i)
            input << json{{"time", 2.5 + i}, {"press", {kEndButtonX, kEndButtonY}}}.dump() << "\n";
    }
    app::HostOptions o;
    o.headless = true;
    o.scene = "BotsArena";
    o.seed = seed;
    o.seconds = seconds;
    o.inputFile = inputFile;
    o.dataDir = dataDir;
    std::FILE* out = std::tmpfile();
    auto start = std::chrono::steady_clock::now();
    engine::Log::SetConsoleEnabled(false);
    result.exitCode = app::RunHost(o, out);
    engine::Log::SetConsoleEnabled(true);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(out);
    // The listener refers to the locals result and kept, so it must go before they do.
    engine::Log::RemoveListener(listener);
    std::remove(inputFile.c_str());
    return result;
}

std::string RandomInput(std::uint64_t seed, double seconds) {
    static const std::array<const char*, 12> keys = {"space", "enter", "escape", "left", "right", "up",
                                                     "down",  "a",     "d",      "w",    "s",     "f11"};
    // The engine's sequence is fixed by the standard but the distributions are not, so a seed
    // repeats its input only with the same standard library.
    std::mt19937_64 random(seed);
    // The ranges reach 20 beyond each edge of the 540 x 960 screen, so some points fall outside
    // it.
    std::uniform_real_distribution<float> x(-20.0f, 560.0f), y(-20.0f, 980.0f), unit(-1.0f, 1.0f);
    std::uniform_real_distribution<double> gap(0.02, 0.6);
    std::uniform_int_distribution<int> kind(0, 5), key(0, static_cast<int>(keys.size()) - 1), steps(1, 12);
    std::string lines;
    auto add = [&lines](const json& line) { lines += line.dump() + "\n"; };
    for (double t = 0.0; t < seconds; t += gap(random)) {
        switch (kind(random)) {
        case 0:
            add({{"time", t}, {"press", {x(random), y(random)}}});
            break;
        case 1: { // a drag: down, a few moves, up
            add({{"time", t}, {"down", {x(random), y(random)}}});
            // The moves advance t itself: a drag from 10.0 with 3 moves has them at 10.05, 10.10
            // and 10.15, and the up at 10.20. One begun near the end can run past `seconds`.
            for (int i = steps(random); i > 0; --i) {
                t += 0.05;
                add({{"time", t}, {"move", {x(random), y(random)}}});
            }
            add({{"time", t + 0.05}, {"up", true}});
            break;
        }
        case 2:
            add({{"time", t}, {"stick", {unit(random), unit(random)}}});
            break;
        case 3:
            add({{"time", t}, {"key", keys[static_cast<std::size_t>(key(random))]}});
            break;
        case 4:
            // Key downs and ups are drawn separately, so a key may stay held or be released
            // without having been pressed.
            add({{"time", t}, {"key_down", keys[static_cast<std::size_t>(key(random))]}});
            break;
        default:
            add({{"time", t}, {"key_up", keys[static_cast<std::size_t>(key(random))]}});
            break;
        }
    }
    return lines;
}

RandomMatch RunRandomMatch(std::uint64_t seed, double seconds, const std::string& dataDir,
                           const std::string& inputFile) {
    RandomMatch match;
    // The temporary stream closes at the end of this statement, before the host runs.
    std::ofstream(inputFile, std::ios::trunc) << RandomInput(seed, seconds);
    int listener = engine::Log::AddListener([&match](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) match.errors.emplace_back(message);
    });
    app::HostOptions o;
    o.headless = true;
    o.seed = seed;
    o.seconds = seconds;
    o.untilOutcome = true;
    o.scene = "Game";
    o.inputFile = inputFile;
    o.dataDir = dataDir;
    std::FILE* out = std::tmpfile();
    engine::Log::SetConsoleEnabled(false);
    match.exitCode = app::RunHost(o, out);
    engine::Log::SetConsoleEnabled(true);
    // Read before fclose, which deletes a tmpfile.
    std::string printed = Printed(out);
    std::fclose(out);
    engine::Log::RemoveListener(listener);
    match.outcome = SummaryField(printed, "outcome");
    // A missing field is "", which atof turns into 0.0.
    match.gameSeconds = std::atof(SummaryField(printed, "game_seconds").c_str());
    return match;
}

} // namespace reliability
