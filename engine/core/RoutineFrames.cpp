#include "engine/core/RoutineFrames.h"

#include <new>

namespace engine::detail {
namespace {

// 32-byte classes up to 2 KiB; a larger frame is rare and goes to the heap each time.
constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = 64;
// A class's blocks are carved from slabs of about this size, so frames that run together sit together.
constexpr std::size_t kSlabBytes = 4096;

static_assert(kGranule % alignof(std::max_align_t) == 0, "blocks keep operator new's alignment");

struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    FreeBlock* free[kClasses] = {};
    std::uint64_t systemBlocks = 0;
    std::uint64_t framesInUse = 0;
};

// Trivially destructible: frames of routines that outlive main's statics may still come back.
FramePool gPool;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

void Refill(std::size_t sizeClass) {
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    const std::size_t blocks = blockBytes >= kSlabBytes ? 1 : kSlabBytes / blockBytes;
    auto* slab = static_cast<unsigned char*>(::operator new(blocks * blockBytes));
    ++gPool.systemBlocks;
    // Handed out from the slab's start.
    for (std::size_t i = blocks; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
        block->next = gPool.free[sizeClass];
        gPool.free[sizeClass] = block;
    }
}

} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (!kCoreHeapPools || sizeClass >= kClasses) {
        ++gPool.systemBlocks;
        ++gPool.framesInUse;
        return ::operator new(size);
    }
    if (!gPool.free[sizeClass]) Refill(sizeClass);
    FreeBlock* block = gPool.free[sizeClass];
    gPool.free[sizeClass] = block->next;
    ++gPool.framesInUse;
    return block;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    --gPool.framesInUse;
    const std::size_t sizeClass = ClassOf(size);
    if (!kCoreHeapPools || sizeClass >= kClasses) {
        ::operator delete(frame, size);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = gPool.free[sizeClass];
    gPool.free[sizeClass] = block;
}

RoutineFrameStats GetRoutineFrameStats() {
    return {gPool.systemBlocks, gPool.framesInUse};
}

} // namespace engine::detail
