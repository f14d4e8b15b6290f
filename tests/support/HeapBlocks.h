#pragma once
// Counts the heap blocks the whole test program takes: a test program that compiles HeapBlocks.cpp
// replaces the global operator new and glibc's malloc and its kin with counting ones, so blocks that
// C libraries (SQLite, SDL) take are counted beside those of operator new.
#include <cstdint>

namespace testsupport {
// Blocks taken through operator new, malloc, calloc, realloc and the aligned forms since the program
// started (operator new alone in address-sanitised builds).
std::uint64_t HeapBlocks();
} // namespace testsupport
