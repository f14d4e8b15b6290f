#pragma once
// The heap Bullet allocates from. Bullet takes and frees small blocks all the time while colliders
// come and go (a broadphase proxy and tree nodes each time a collider is switched on or off, tree
// nodes each time a box moves between the broadphase's two trees), so its blocks are kept in the
// core's block pool (free lists by size class, carved from slabs) and handed out again: once a match
// has warmed up, Bullet asks the system for nothing. Installed through btAlignedAllocSetCustom before
// main by any program that links the physics world; nothing else may install another Bullet
// allocator. Address-sanitised builds (and builds with TA_BULLET_HEAP_POOLING=0, for comparisons)
// leave Bullet on malloc, so the sanitiser sees each block.
#include "engine/core/HeapPools.h"

#include <cstdint>

#ifndef TA_BULLET_HEAP_POOLING
#define TA_BULLET_HEAP_POOLING TA_CORE_HEAP_POOLS
#endif

namespace engine::detail {

// Whether this build keeps Bullet's blocks (false under the address sanitiser).
inline constexpr bool kBulletHeapPools = TA_BULLET_HEAP_POOLING != 0;

struct BulletHeapStats {
    bool pooling = false;           // the heap is installed; Bullet allocates straight from malloc without it
    std::uint64_t systemBlocks = 0; // blocks ever taken from the system for Bullet
    std::uint64_t blocksInUse = 0;  // blocks Bullet holds now
};

BulletHeapStats GetBulletHeapStats();
// Whether the heap was installed; a physics world asks, which also keeps the heap in its program.
bool BulletHeapInstalled();

} // namespace engine::detail
