#pragma once
// The one seedable random source: a small PCG32 with its own mapping to
// ranges, so a seed gives the same draws under every standard library.
#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x7A11A4E4A5EEDull;

    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    // The process-wide source; the host seeds it from --seed.
    static Random& Default();

    // Restarts the sequence; the same seed gives the same draws.
    void Seed(std::uint64_t seed);
    // The next raw 32 bits.
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends possible.
    float Value() { return UnitFromRaw(NextUInt()); }
    // Uniform in [a, b], both ends possible (a > b draws from [b, a]).
    float Range(float a, float b) { return FloatFromUnit(Value(), a, b); }
    // Uniform whole number in [a, b); a when b <= a.
    int Range(int a, int b);

    // The mappings behind the draws, open for testing their extremes.
    // Raw bits to [0, 1]: 0 gives 0 exactly, all ones give 1 exactly.
    static float UnitFromRaw(std::uint32_t raw);
    // A unit value to [a, b]: 0 gives a exactly, 1 gives b exactly.
    static float FloatFromUnit(float unit, float a, float b);
    // Raw bits to [0, span) by the high half of raw × span (span > 0).
    static std::uint32_t ScaleToSpan(std::uint32_t raw, std::uint32_t span) {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw) * span) >> 32);
    }

private:
    std::uint64_t state_ = 0;
};

} // namespace engine
