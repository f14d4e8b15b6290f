#pragma once
// The heap SQLite allocates from. Every write transaction takes and frees a few blocks (a bit vector
// when it begins, a cursor, a cell buffer), so SQLite's blocks are kept on free lists by power-of-two
// size class, carved from memory taken once when the heap is installed: a warm program's write, the
// first one included, asks the system for nothing. Installed before SQLite's first use by
// InstallSqliteHeap (the preference file calls it before it opens anything). Address-sanitised
// builds leave SQLite on malloc, so the sanitiser sees each block.
#include <cstdint>

namespace engine::detail {

struct SqliteHeapStats {
    bool pooling = false; // SQLite allocates from this heap
    std::uint64_t systemBlocks =
        0;                         // blocks ever taken from the system for SQLite, the first reserve included
    std::uint64_t blocksInUse = 0; // blocks SQLite holds now
};

// Installs the heap unless this build leaves SQLite on malloc or SQLite is already in use; true when
// SQLite allocates from it. Safe to call any number of times.
bool InstallSqliteHeap();
SqliteHeapStats GetSqliteHeapStats();

} // namespace engine::detail
