#include "engine/core/RoutineFrames.h"

#include "engine/core/BlockPool.h"

namespace engine::detail {
namespace {

// Trivially destructible: frames of routines that outlive main's statics may still come back.
BlockPool gFrames;

} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    return gFrames.Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    gFrames.Free(frame, size);
}

RoutineFrameStats GetRoutineFrameStats() {
    return {gFrames.SystemBlocks(), gFrames.BlocksInUse()};
}

} // namespace engine::detail
