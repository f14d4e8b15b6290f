#include "engine/core/Random.h"

#include "engine/core/WorldLocal.h"

#include <algorithm>

namespace engine {
namespace {

// PCG32 (XSH RR): a 64-bit LCG whose output is xorshifted and rotated.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull; // odd: one fixed stream

} // namespace

namespace {
// Each World's own, from the default seed.
PerWorld<Random> gDefaults;
} // namespace

Random& Random::Default() {
    return gDefaults;
}

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased, and the same on every platform.
    std::uint32_t raw = NextUInt();
    std::uint64_t product = static_cast<std::uint64_t>(raw) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) {
            raw = NextUInt();
            product = static_cast<std::uint64_t>(raw) * span;
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(product >> 32));
}

float Random::UnitFromRaw(std::uint32_t raw) {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(raw >> 8) / kTop;
}

float Random::FloatFromUnit(float unit, float a, float b) {
    // The weighted form gives a and b exactly at the ends, unlike a + (b - a) * unit.
    const float value = a * (1.0f - unit) + b * unit;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

} // namespace engine
