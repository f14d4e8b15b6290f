#include "tests/support/HeapBlocks.h"

#include "engine/core/HeapPools.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gBlocks{0};
} // namespace

namespace testsupport {
std::uint64_t HeapBlocks() {
    return gBlocks.load(std::memory_order_relaxed);
}
} // namespace testsupport

// The C heap is counted through glibc's own entry points: a program that defines malloc and its kin
// replaces glibc's for every library it loads (SQLite, SDL, fmt). The address sanitiser has malloc
// for its own, so there only operator new is counted; the tests that pin a zero skip there.
#if TA_CORE_HEAP_POOLS && defined(__GLIBC__)
#define TA_COUNT_C_HEAP 1

namespace {
void CountCHeapBlock() {
    gBlocks.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
#include "tests/support/CHeapCounting.inl"
#else
#define TA_COUNT_C_HEAP 0
#endif

// Out of line, so the compiler does not pair the malloc and free inside them with new and delete.
// With the C heap counted, a block from operator new is counted there, once.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (!TA_COUNT_C_HEAP) gBlocks.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The non-throwing forms too: their default would take its block from the sanitiser's own operator
// new, which the delete above then hands to free, and the sanitiser stops the program at the mismatch.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (!TA_COUNT_C_HEAP) gBlocks.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
