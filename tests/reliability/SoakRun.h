#pragma once
// Long runs of the real game in this process: many matches in a row through the end screen's retry,
// and matches driven by random input. Shared by the soak program and the reliability tests.
#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

struct SoakResult {
    int matches = 0;                 // matches begun (one "level_started" each)
    std::vector<long> residentKb;    // resident memory when each match began
    std::vector<long> heapKb;        // and the heap blocks in use then (allocator statistics)
    std::vector<std::string> errors; // every error line
    int exitCode = 0;
    double wallSeconds = 0.0;
};

// BotsArena from the scene files, headless, each match ended by a press on the end screen's button
// (which asks the scene loader for the scene again); runs until `matches` have begun or the game
// time bound is reached. With leakKbPerMatch the run keeps that many kB more each match, as a leak
// would, so the check can be seen to fail.
SoakResult RunSoak(int matches, std::uint64_t seed, const std::string& dataDir, long leakKbPerMatch = 0);

struct RandomMatch {
    std::string outcome; // "Win", "Lose" or "none" (the time ran out)
    double gameSeconds = 0.0;
    std::vector<std::string> errors;
    int exitCode = 0;
};

// The Game scene with the player's car driven by random presses, drags, stick moves and keys from
// `seed`, for at most `seconds` of game time;
// the run stops one second after Win or Lose.
std::string RandomInput(std::uint64_t seed, double seconds);
RandomMatch RunRandomMatch(std::uint64_t seed, double seconds, const std::string& dataDir,
                           const std::string& inputFile);

// Resident memory of this process, in kB.
long ResidentKb();
// The bytes of heap blocks this process holds, in kB, from the allocator's statistics: under the
// address sanitizer its own count, which leaves out the freed blocks it keeps in quarantine (they
// made resident memory climb for a long while with nothing leaking).
long HeapInUseKb();
// True in a build with the address sanitizer.
bool SanitizedBuild();

} // namespace reliability
