#include "tests/support/HeapBlocks.h"

#include <atomic>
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

// Out of line, so the compiler does not pair the malloc and free inside them with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gBlocks.fetch_add(1, std::memory_order_relaxed);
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
