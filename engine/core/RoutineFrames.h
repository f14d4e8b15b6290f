#pragma once
// Where coroutine frames live: blocks kept on free lists by size class, so a
// routine started once a match has warmed up takes no heap block. Main thread
// only, like the routines themselves; see HeapPools.h for sanitised builds.
#include "engine/core/HeapPools.h"

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// A block of at least size bytes, aligned for any frame.
void* AllocateRoutineFrame(std::size_t size);
// Gives back a block taken with the same size.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

struct RoutineFrameStats {
    std::uint64_t systemBlocks = 0; // heap blocks ever taken for frames
    std::uint64_t framesInUse = 0;
};
RoutineFrameStats GetRoutineFrameStats();

} // namespace engine::detail
