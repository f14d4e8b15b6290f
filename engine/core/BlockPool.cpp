/*
 * Keeps one free list per size class: Allocate pops its head, calling Refill when the list is
 * empty, and Free pushes the block back. Larger sizes, or all sizes when kCoreHeapPools is false,
 * go to the heap.
 */
#include "engine/core/BlockPool.h"

#include "engine/core/HeapPools.h"

#include <new>

namespace engine::detail {
namespace {

// A class's blocks are carved from slabs of about this size.
constexpr std::size_t kSlabBytes = 4096;

} // namespace

void BlockPool::Refill(std::size_t sizeClass) {
    static_assert(kGranule % alignof(std::max_align_t) == 0, "blocks keep operator new's alignment");
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    // Class 2, for example, has 96-byte blocks: 4096 / 96 gives 42 of them, a slab of 4032 bytes.
    const std::size_t blocks = blockBytes >= kSlabBytes ? 1 : kSlabBytes / blockBytes;
    auto* slab = static_cast<unsigned char*>(::operator new(blocks * blockBytes));
    ++systemBlocks_;
    // Handed out from the slab's start.
    for (std::size_t i = blocks; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
    }
}

void* BlockPool::Allocate(std::size_t size) {
    // Sizes 0 to 32 give class 0, 33 gives 1 and 2048 gives 63; 2049 gives 64, past the last list.
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    ++blocksInUse_;
    if (!kCoreHeapPools || sizeClass >= kClasses) {
        ++systemBlocks_;
        return ::operator new(size);
    }
    if (!free_[sizeClass]) Refill(sizeClass);
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    --blocksInUse_;
    // Must give the class Allocate chose, or the block joins a list of another block size.
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    if (!kCoreHeapPools || sizeClass >= kClasses) {
        ::operator delete(block, size);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[sizeClass];
    free_[sizeClass] = freed;
}

} // namespace engine::detail
