/*
 * Tests the mapping from raw 32-bit values to floats and whole numbers at its edges, where results
 * are known exactly, then seeded generators over many draws. Float ranges include both ends, while
 * whole-number ranges leave out the upper one. With fixed seeds the sampled tests give the same
 * outcome on every run. The last tests pin the sequence itself and tie Random::Default() to the
 * current World.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using engine::Random;

namespace {

TEST(Random, UnitMappingReachesBothEndsExactly) {
    EXPECT_EQ(Random::UnitFromRaw(0u), 0.0f);
    EXPECT_EQ(Random::UnitFromRaw(0xFFFFFFFFu), 1.0f);
    // A float holds 24 significant bits. 0xFFFFFEFF is the largest value whose upper 24 bits are
    // not all set, and 0x00000100 the smallest whose upper 24 are not all clear.
    EXPECT_LT(Random::UnitFromRaw(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromRaw(0x00000100u), 0.0f);
}

TEST(Random, FloatRangeGivesItsEndsExactlyAndStaysInside) {
    struct Case {
        float a, b;
    };
    // Ends whose difference does not round-trip: a + (b - a) * 1 would miss b.
    for (Case c : {Case{0.1f, 0.7f}, Case{-5.0f, 3.3f}, Case{20.0f, 38.0f}, Case{2.0f, 20.0f},
                   Case{5.0f, 5.0f}, Case{0.3f, -0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        EXPECT_EQ(Random::FloatFromUnit(0.0f, c.a, c.b), c.a);
        EXPECT_EQ(Random::FloatFromUnit(1.0f, c.a, c.b), c.b);
        // The last case runs downwards from 0.3 to -0.9, so the bounds are sorted before the
        // check.
        const float low = std::min(c.a, c.b), high = std::max(c.a, c.b);
        for (std::uint32_t raw : {0x00000100u, 0x7FFFFFFFu, 0xFFFFFE00u}) {
            const float v = Random::FloatFromUnit(Random::UnitFromRaw(raw), c.a, c.b);
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
        }
    }
    Random random(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(2.0f, 20.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 20.0f);
    }
}

TEST(Random, WholeNumberRangeNeverGivesTheUpperEndAndCoversTheRestEvenly) {
    EXPECT_EQ(Random::ScaleToSpan(0u, 4u), 0u);
    // The largest raw value is just under 2^32, so its share of a span of 4 is just under 4 and is
    // cut to 3.
    EXPECT_EQ(Random::ScaleToSpan(0xFFFFFFFFu, 4u), 3u);
    EXPECT_EQ(Random::ScaleToSpan(0xFFFFFFFFu, 360u), 359u);

    Random random(11);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        const int n = random.Range(1, 5);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 5);
        ++counts[static_cast<std::size_t>(n - 1)];
    }
    for (int count : counts) {
        // 40000 draws over four values give 10000 each on average, with a standard deviation of
        // about 87, so 500 either way is wide.
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
    for (int i = 0; i < 10000; ++i) {
        const int degrees = random.Range(-180, 180);
        ASSERT_GE(degrees, -180);
        ASSERT_LE(degrees, 179);
    }
}

TEST(Random, WholeNumberRangeWithoutRoomGivesItsLowerEnd) {
    Random random(3);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(-1, 0), -1);
    const int wide = random.Range(INT32_MIN, INT32_MAX); // the widest span must not overflow
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(2024), b(2024), other(2025);
    std::vector<float> first, second, third;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)));
        second.push_back(b.Range(0.0f, 1.0f) + static_cast<float>(b.Range(0, 1000)));
        third.push_back(other.Range(0.0f, 1.0f) + static_cast<float>(other.Range(0, 1000)));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    a.Seed(2024);
    EXPECT_EQ(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)), first[0]);
}

// Pinned draws: the mapping is our own, so every standard library must give these.
TEST(Random, SeedGivesTheSameDrawsOnEveryPlatform) {
    Random raw(1);
    EXPECT_EQ(raw.NextUInt(), 0x54352d7fu);
    EXPECT_EQ(raw.NextUInt(), 0x6ac20236u);
    EXPECT_EQ(raw.NextUInt(), 0x0768dd4cu);
    Random draws(2024);
    // A braced list is evaluated left to right, so these are the first five draws in order; the
    // float below is the sixth.
    const std::vector<int> whole{draws.Range(1, 5), draws.Range(1, 5), draws.Range(1, 5), draws.Range(1, 5),
                                 draws.Range(1, 5)};
    EXPECT_EQ(whole, (std::vector<int>{3, 2, 4, 4, 3}));
    EXPECT_FLOAT_EQ(draws.Range(2.0f, 20.0f), 4.1029873f);
}

TEST(Random, TheDefaultSourceIsTheCurrentWorldsAndStartsFromTheDefaultSeed) {
    engine::World first;
    Random::Default().Seed(99);
    EXPECT_EQ(Random::Default().NextUInt(), Random(99).NextUInt());
    engine::World second;
    second.MakeCurrent();
    EXPECT_EQ(Random::Default().NextUInt(), Random().NextUInt());
    first.MakeCurrent();
    Random seeded(99);
    // The first world has already given one draw, so its twin skips one too: switching to the
    // second world and back left the sequence where it was.
    seeded.NextUInt();
    EXPECT_EQ(Random::Default().NextUInt(), seeded.NextUInt());
}

} // namespace
