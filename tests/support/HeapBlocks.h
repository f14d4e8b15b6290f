#pragma once
// Counts the heap blocks the whole test program takes: a test program that compiles HeapBlocks.cpp
// replaces the global operator new with a counting one.
#include <cstdint>

namespace testsupport {
// Blocks taken through operator new since the program started.
std::uint64_t HeapBlocks();
} // namespace testsupport
