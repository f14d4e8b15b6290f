#include "engine/physics/internal/BulletHeap.h"

#include "engine/core/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine::detail {
namespace {

// In front of every block: its size, since Bullet frees without one. 16 bytes keep the block on
// malloc's alignment.
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kMagic = 0xB0C4E7A5u;

struct Header {
    std::uint32_t magic;
    std::uint32_t bytes; // what was taken from the pool, header included
};
static_assert(sizeof(Header) <= kHeader);

// Bullet may be used from any thread, so the pool takes a lock; blocks are few per step.
struct Heap {
    std::mutex mutex;
    BlockPool pool;
};

// Never destroyed: Bullet objects held by other statics may free their blocks during exit.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

void* Allocate(std::size_t size) {
    const std::size_t bytes = size + kHeader;
    if (bytes > UINT32_MAX) return nullptr;
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    auto* header = static_cast<Header*>(heap.pool.Allocate(bytes));
    header->magic = kMagic;
    header->bytes = static_cast<std::uint32_t>(bytes);
    return reinterpret_cast<unsigned char*>(header) + kHeader;
}

void Release(void* block) {
    if (!block) return;
    auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
    assert(header->magic == kMagic && "a Bullet block not taken from the Bullet heap");
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    heap.pool.Free(header, header->bytes);
}

// Before main, so every block Bullet ever frees was taken here.
const bool gInstalled = [] {
    if (!kBulletHeapPools) return false;
    TheHeap();
    btAlignedAllocSetCustom(&Allocate, &Release);
    return true;
}();

} // namespace

bool BulletHeapInstalled() {
    return gInstalled;
}

BulletHeapStats GetBulletHeapStats() {
    BulletHeapStats stats;
    stats.pooling = gInstalled;
    if (!gInstalled) return stats;
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    stats.systemBlocks = heap.pool.SystemBlocks();
    stats.blocksInUse = heap.pool.BlocksInUse();
    return stats;
}

} // namespace engine::detail
