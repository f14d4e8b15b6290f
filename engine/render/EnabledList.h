#pragma once
// The enabled components of one kind in one World, in enabling order: what the renderer walks each
// frame instead of searching the scenes. A component adds itself in OnEnable and leaves in OnDisable.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T> class EnabledList {
public:
    static std::vector<T*>& Of(World& world) { return items_.In(world).list; }
    static const std::vector<T*>& Of(const World& world) { return items_.In(const_cast<World&>(world)).list; }
    static void Add(T* item) { Of(item->gameObject().GetWorld()).push_back(item); }
    // Keeps the order of the others.
    static void Remove(T* item) {
        auto& items = Of(item->gameObject().GetWorld());
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }

private:
    // Room for a match's worth from the start, so enabling one mid-match takes no heap block.
    struct Items {
        Items() { list.reserve(256); }
        std::vector<T*> list;
    };
    static inline PerWorld<Items> items_;
};

} // namespace engine
