#pragma once
// Counts heap allocations made by the whole process. A benchmark that includes
// AllocationCounter.cpp in its sources replaces the global operator new.
#include <cstdint>

namespace benchsupport {
std::uint64_t AllocationCount();
} // namespace benchsupport
