/*
 * Keeps one process-wide tally of C heap blocks in a relaxed atomic, so threads can count without
 * locking.
 */
#include "MallocCounter.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> gMallocs{0};
void CountCHeapBlock() {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace benchsupport {
std::uint64_t MallocCount() {
    return gMallocs.load(std::memory_order_relaxed);
}
} // namespace benchsupport

#include "tests/support/CHeapCounting.inl"
