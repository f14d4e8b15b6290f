// glibc's malloc family, replaced by counting forms: a program that defines malloc and its kin
// replaces glibc's for every library it loads (SQLite, SDL, fmt). Included once, by one source of
// the program, after it defines `void CountCHeapBlock()`; each block taken calls it once.
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
    CountCHeapBlock();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountCHeapBlock();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    CountCHeapBlock();
    return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountCHeapBlock();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22; // EINVAL
    void* taken = memalign(alignment, size);
    if (!taken) return 12; // ENOMEM
    *block = taken;
    return 0;
}
void free(void* block) noexcept {
    __libc_free(block);
}
}
