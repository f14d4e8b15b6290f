#include "engine/core/Event.h"

#include "engine/core/BlockPool.h"

namespace engine::detail {
namespace {

// Trivially destructible: a static channel may give its list back after main's statics are gone.
BlockPool gHandlerLists;

} // namespace

void* AllocateHandlerList(std::size_t size) {
    return gHandlerLists.Allocate(size);
}

void FreeHandlerList(void* list, std::size_t size) noexcept {
    gHandlerLists.Free(list, size);
}

} // namespace engine::detail
