// Bullet's blocks come back for reuse, so a trail's segments switching on and off, reshaping and
// moving take nothing new from the system once the first rounds have warmed the heap.
#include "engine/physics/internal/BulletHeap.h"

#include "tests/physics/PhysicsFixture.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdint>

namespace physicstest {
namespace {

using engine::detail::GetBulletHeapStats;

using engine::detail::kBulletHeapPools;

// Sanitised builds leave Bullet on malloc; every other build must have the heap in place.
#define SKIP_WITHOUT_POOLING()                                                                               \
    if (!kBulletHeapPools) GTEST_SKIP() << "Bullet allocates from malloc in sanitised builds";               \
    ASSERT_TRUE(GetBulletHeapStats().pooling)

TEST(BulletHeap, AFreedBlockIsHandedOutAgainForTheSameSizeAndLargeOnesGoBack) {
    SKIP_WITHOUT_POOLING();
    struct Case {
        std::size_t size;
        bool kept;
    };
    for (Case c : {Case{1, true}, Case{16, true}, Case{17, true}, Case{200, true}, Case{480, true},
                   Case{4096, false}, Case{100000, false}}) {
        const auto start = GetBulletHeapStats();
        void* first = btAlignedAlloc(c.size, 16);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u) << c.size;
        static_cast<unsigned char*>(first)[c.size - 1] = 0x5A; // the whole block is the caller's
        EXPECT_EQ(GetBulletHeapStats().blocksInUse, start.blocksInUse + 1) << c.size;
        btAlignedFree(first);
        EXPECT_EQ(GetBulletHeapStats().blocksInUse, start.blocksInUse) << c.size;

        const auto warm = GetBulletHeapStats();
        void* second = btAlignedAlloc(c.size, 16);
        if (c.kept) {
            EXPECT_EQ(second, first) << c.size;
            EXPECT_EQ(GetBulletHeapStats().systemBlocks, warm.systemBlocks) << c.size;
        } else {
            EXPECT_EQ(GetBulletHeapStats().systemBlocks, warm.systemBlocks + 1) << c.size;
        }
        btAlignedFree(second);
    }
}

class BulletHeapInUse : public PhysicsFixture {};

// The life of a trail segment, over and over: laid again with a new mesh in a new place, switched
// on, grown and shrunk by its visual scale while a car drives past, switched off.
TEST_F(BulletHeapInUse, SegmentsLaidAgainTakeNoNewBlocksOnceWarm) {
    SKIP_WITHOUT_POOLING();
    Box(Make("floor", {0, -0.5f, 0}), {40, 1, 40});
    GameObject& car = Make("car", {0, 0.25f, -10});
    Box(car, {0.5f, 0.5f, 0.8f});
    Rigidbody& body = Body(car, true);
    std::vector<MeshCollider*> segments;
    for (int i = 0; i < 6; ++i) {
        GameObject& segment = Make("segment");
        auto& collider = segment.AddComponent<MeshCollider>();
        collider.SetSharedMesh(BoxMesh({-0.1f, 0, -0.16f}, {0.1f, 0.5f, 0.16f}));
        collider.SetEnabled(false);
        segments.push_back(&collider);
    }
    auto lifeOf = [&](int round) {
        MeshCollider& segment = *segments[static_cast<std::size_t>(round) % segments.size()];
        const float x = static_cast<float>(round % 7) - 3.0f;
        segment.SetSharedMesh(
            BoxMesh({-0.1f, 0, -0.16f - 0.01f * static_cast<float>(round % 3)}, {0.1f, 0.5f, 0.16f}));
        segment.transform().SetPosition({x, 0, 0});
        segment.SetEnabled(true);
        for (int step = 0; step < 8; ++step) {
            segment.transform().SetLocalScale({1, 1 + 0.5f * static_cast<float>(step % 4), 1});
            body.MovePosition({x, 0.25f, -1.0f + 0.25f * static_cast<float>(step)});
            Step();
        }
        segment.SetEnabled(false);
        Step();
    };
    for (int round = 0; round < 40; ++round)
        lifeOf(round);
    const auto warm = GetBulletHeapStats();
    for (int round = 40; round < 120; ++round)
        lifeOf(round);
    EXPECT_EQ(GetBulletHeapStats().systemBlocks, warm.systemBlocks);
    EXPECT_EQ(GetBulletHeapStats().blocksInUse, warm.blocksInUse);
}

} // namespace
} // namespace physicstest
