#include "engine/core/Object.h"

#include "engine/core/BlockPool.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t live = 0;
};

// Never destroyed: objects held by other statics may still go, and be looked up, during exit.
ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable;
    return *table;
}

// Per thread, so a world on another thread never shares a list; trivially destructible, so objects
// freed during exit still find it.
thread_local detail::BlockPool tObjectBlocks;

} // namespace

void* Object::operator new(std::size_t size) {
    return tObjectBlocks.Allocate(size);
}

void Object::operator delete(void* block, std::size_t size) noexcept {
    tObjectBlocks.Free(block, size);
}

namespace detail {
const ObjectSlot* gObjectSlots = nullptr;
std::uint32_t gObjectSlotCount = 0;
} // namespace detail

Object::Object() {
    ObjectTable& table = Table();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
        detail::gObjectSlots = table.slots.data();
        detail::gObjectSlotCount = static_cast<std::uint32_t>(table.slots.size());
    }
    Slot& slot = table.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    ++table.live;
}

Object::~Object() {
    ObjectTable& table = Table();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    // Generation 0 means "none", so skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    table.freeSlots.push_back(id_.index);
    --table.live;
}

std::uint32_t Object::LiveCount() { return Table().live; }

} // namespace engine
