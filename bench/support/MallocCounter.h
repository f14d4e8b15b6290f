#pragma once
// Counts every block taken from the C heap (malloc, calloc, realloc and the aligned forms), whoever
// asks: operator new, Bullet's allocator, C libraries. A benchmark that includes MallocCounter.cpp in
// its sources interposes glibc's malloc.
#include <cstdint>

namespace benchsupport {
std::uint64_t MallocCount();
} // namespace benchsupport
