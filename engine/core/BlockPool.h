#pragma once
// Small blocks kept on free lists by 32-byte size class and carved from slabs, so
// things of one size sit together and a warm program takes them without asking
// the heap. Used from one thread at a time; see HeapPools.h for sanitised builds.
#include <cstddef>
#include <cstdint>

namespace engine::detail {

class BlockPool {
public:
    // A block of at least size bytes, aligned as operator new aligns.
    void* Allocate(std::size_t size);
    // Gives back a block taken with the same size.
    void Free(void* block, std::size_t size) noexcept;

    std::uint64_t SystemBlocks() const { return systemBlocks_; } // heap blocks ever taken
    std::uint64_t BlocksInUse() const { return blocksInUse_; }

private:
    static constexpr std::size_t kGranule = 32;
    static constexpr std::size_t kClasses = 64; // up to 2 KiB; larger blocks go to the heap each time
    struct FreeBlock {
        FreeBlock* next;
    };
    void Refill(std::size_t sizeClass);

    FreeBlock* free_[kClasses] = {};
    std::uint64_t systemBlocks_ = 0;
    std::uint64_t blocksInUse_ = 0;
};

} // namespace engine::detail
