#include "engine/services/SqliteHeap.h"

#include "engine/core/HeapPools.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace engine::detail {
namespace {

// In front of every block: its class (SQLite asks a block's size and frees without one). 16 bytes
// keep the block on malloc's alignment; SQLite needs 8.
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kMagic = 0x5D1E4EA9u;
constexpr std::uint32_t kSystemClass = ~0u; // a block too large for any class, straight from malloc

struct Header {
    std::uint64_t bytes; // what the block spans, header included
    std::uint32_t sizeClass;
    std::uint32_t magic;
};
static_assert(sizeof(Header) == kHeader);

// Classes of 64 bytes to 128 KiB, header included: the largest holds a connection's page cache's first
// bulk of pages (20 pages of 4 KiB and their headers).
constexpr int kMinShift = 6;
constexpr int kMaxShift = 17;
constexpr std::uint32_t kClasses = kMaxShift - kMinShift + 1;
// Taken when the heap is installed: a preference connection with its statements and page cache fits,
// so its first transaction is carved from it rather than asked of the system.
constexpr std::size_t kReserveBytes = std::size_t{512} << 10;
// Taken when the reserve runs out.
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;

constexpr std::size_t ClassBytes(std::uint32_t sizeClass) {
    return std::size_t{1} << (kMinShift + sizeClass);
}

// The class whose blocks hold bytes (header included); kClasses when none does.
std::uint32_t ClassFor(std::size_t bytes) {
    std::uint32_t sizeClass = 0;
    while (sizeClass < kClasses && ClassBytes(sizeClass) < bytes)
        ++sizeClass;
    return sizeClass;
}

struct FreeBlock {
    FreeBlock* next;
};

// SQLite may allocate from any thread, so the heap takes a lock; a transaction takes few blocks.
struct Heap {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    unsigned char* chunk = nullptr; // carved from its start
    std::size_t chunkLeft = 0;
    std::uint64_t systemBlocks = 0;
    std::uint64_t blocksInUse = 0;

    void NewChunk(std::size_t bytes) {
        // What the old chunk has left goes to the lists, largest class first; every carved block is a
        // multiple of the smallest class, so the pieces stay aligned.
        for (std::uint32_t sizeClass = kClasses; sizeClass-- > 0;)
            while (chunkLeft >= ClassBytes(sizeClass)) {
                auto* piece = reinterpret_cast<FreeBlock*>(chunk);
                piece->next = free[sizeClass];
                free[sizeClass] = piece;
                chunk += ClassBytes(sizeClass);
                chunkLeft -= ClassBytes(sizeClass);
            }
        chunk = static_cast<unsigned char*>(std::malloc(bytes));
        chunkLeft = chunk ? bytes : 0;
        if (chunk) ++systemBlocks;
    }

    void* Take(std::uint32_t sizeClass) {
        if (FreeBlock* block = free[sizeClass]) {
            free[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = ClassBytes(sizeClass);
        if (chunkLeft < bytes) NewChunk(bytes > kChunkBytes ? bytes : kChunkBytes);
        if (chunkLeft < bytes) return nullptr;
        void* block = chunk;
        chunk += bytes;
        chunkLeft -= bytes;
        return block;
    }
};

// Never destroyed: SQLite may free blocks from other statics' destructors at exit.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

Header* HeaderOf(void* block) {
    auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
    assert(header->magic == kMagic && "a SQLite block not taken from the SQLite heap");
    return header;
}

void* Malloc(int size) {
    const std::size_t bytes = static_cast<std::size_t>(size > 0 ? size : 1) + kHeader;
    const std::uint32_t sizeClass = ClassFor(bytes);
    Heap& heap = TheHeap();
    void* block;
    {
        std::lock_guard<std::mutex> lock(heap.mutex);
        if (sizeClass < kClasses) {
            block = heap.Take(sizeClass);
        } else {
            block = std::malloc(bytes);
            if (block) ++heap.systemBlocks;
        }
        if (!block) return nullptr;
        ++heap.blocksInUse;
    }
    auto* header = static_cast<Header*>(block);
    header->bytes = sizeClass < kClasses ? ClassBytes(sizeClass) : bytes;
    header->sizeClass = sizeClass < kClasses ? sizeClass : kSystemClass;
    header->magic = kMagic;
    return static_cast<unsigned char*>(block) + kHeader;
}

void Free(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    --heap.blocksInUse;
    if (header->sizeClass == kSystemClass) {
        std::free(header);
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(header);
    freed->next = heap.free[header->sizeClass];
    heap.free[header->sizeClass] = freed;
}

int Size(void* block) {
    return block ? static_cast<int>(HeaderOf(block)->bytes - kHeader) : 0;
}

void* Realloc(void* block, int size) {
    if (!block) return Malloc(size);
    const int held = Size(block);
    if (size <= held) return block; // the block holds it already
    void* grown = Malloc(size);
    if (!grown) return nullptr;
    std::memcpy(grown, block, static_cast<std::size_t>(held));
    Free(block);
    return grown;
}

int Roundup(int size) {
    const std::size_t bytes = static_cast<std::size_t>(size > 0 ? size : 1) + kHeader;
    const std::uint32_t sizeClass = ClassFor(bytes);
    if (sizeClass < kClasses) return static_cast<int>(ClassBytes(sizeClass) - kHeader);
    return (size + 7) & ~7;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

} // namespace

bool InstallSqliteHeap() {
    static const bool installed = [] {
        if (!kCoreHeapPools) return false;
        static const sqlite3_mem_methods methods{&Malloc,  &Free, &Realloc,  &Size,
                                                 &Roundup, &Init, &Shutdown, nullptr};
        // Refused once SQLite is initialised: it then stays on its own allocator.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) return false;
        Heap& heap = TheHeap();
        std::lock_guard<std::mutex> lock(heap.mutex);
        heap.NewChunk(kReserveBytes);
        return true;
    }();
    return installed;
}

SqliteHeapStats GetSqliteHeapStats() {
    SqliteHeapStats stats;
    stats.pooling = InstallSqliteHeap();
    if (!stats.pooling) return stats;
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    stats.systemBlocks = heap.systemBlocks;
    stats.blocksInUse = heap.blocksInUse;
    return stats;
}

} // namespace engine::detail
