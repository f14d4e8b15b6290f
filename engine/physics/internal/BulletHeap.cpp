#include "engine/physics/internal/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32; // sizes up to 512 bytes are kept
// In front of every block: its size class. 16 bytes keep the block on malloc's alignment.
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kMagic = 0xB0C4E7A5u;
constexpr std::uint32_t kUnkept = kClasses; // a large block, straight back to the system

struct Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

// Bullet may be used from any thread, so the lists take a lock; blocks are few per step.
struct Heap {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    std::uint64_t systemBlocks = 0;
    std::uint64_t blocksInUse = 0;
};

// Never destroyed: Bullet objects held by other statics may free their blocks during exit.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

void* Place(void* raw, std::uint32_t sizeClass) {
    auto* header = static_cast<Header*>(raw);
    header->magic = kMagic;
    header->sizeClass = sizeClass;
    return static_cast<unsigned char*>(raw) + kHeader;
}

void* Allocate(std::size_t size) {
    Heap& heap = TheHeap();
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    if (sizeClass >= kClasses) {
        void* raw = std::malloc(size + kHeader);
        if (!raw) return nullptr;
        std::lock_guard<std::mutex> lock(heap.mutex);
        ++heap.systemBlocks;
        ++heap.blocksInUse;
        return Place(raw, kUnkept);
    }
    {
        std::lock_guard<std::mutex> lock(heap.mutex);
        if (FreeBlock* block = heap.free[sizeClass]) {
            heap.free[sizeClass] = block->next;
            ++heap.blocksInUse;
            return Place(block, static_cast<std::uint32_t>(sizeClass));
        }
    }
    void* raw = std::malloc((sizeClass + 1) * kGranule + kHeader);
    if (!raw) return nullptr;
    std::lock_guard<std::mutex> lock(heap.mutex);
    ++heap.systemBlocks;
    ++heap.blocksInUse;
    return Place(raw, static_cast<std::uint32_t>(sizeClass));
}

void Release(void* block) {
    if (!block) return;
    void* raw = static_cast<unsigned char*>(block) - kHeader;
    const Header header = *static_cast<const Header*>(raw);
    assert(header.magic == kMagic && "a Bullet block not taken from the Bullet heap");
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    --heap.blocksInUse;
    if (header.sizeClass == kUnkept) {
        std::free(raw);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(raw);
    freeBlock->next = heap.free[header.sizeClass];
    heap.free[header.sizeClass] = freeBlock;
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
    stats.systemBlocks = heap.systemBlocks;
    stats.blocksInUse = heap.blocksInUse;
    return stats;
}

} // namespace engine::detail
