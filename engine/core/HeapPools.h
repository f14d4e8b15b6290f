#pragma once
// Whether engine/core keeps the blocks it frees (coroutine frames, event handler
// lists) for reuse, so warm frames take no heap block. Address-sanitised builds
// free them to the ordinary heap, so the sanitiser sees each one.
#if defined(__SANITIZE_ADDRESS__)
#define TA_CORE_HEAP_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TA_CORE_HEAP_POOLS 0
#endif
#endif
#ifndef TA_CORE_HEAP_POOLS
#define TA_CORE_HEAP_POOLS 1
#endif

namespace engine::detail {

inline constexpr bool kCoreHeapPools = TA_CORE_HEAP_POOLS != 0;

} // namespace engine::detail
