#pragma once
// Where coroutine frames live: blocks kept on free lists by size class, so a
// routine started once a match has warmed up takes no heap block. Main thread
// only, like the routines themselves. Address-sanitised builds leave frames on
// the ordinary heap, so the sanitiser sees each one.
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define TA_ROUTINE_FRAME_POOLING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TA_ROUTINE_FRAME_POOLING 0
#endif
#endif
#ifndef TA_ROUTINE_FRAME_POOLING
#define TA_ROUTINE_FRAME_POOLING 1
#endif

namespace engine::detail {

// Whether this build keeps frames (false under the address sanitiser).
inline constexpr bool kRoutineFramePools = TA_ROUTINE_FRAME_POOLING != 0;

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
