#pragma once
// The enabled components of one kind, in enabling order, across every World: what the renderer walks
// each frame instead of searching the scenes. A component adds itself in OnEnable and leaves in OnDisable.
#include <algorithm>
#include <vector>

namespace engine {

template <class T> class EnabledList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) { Items().push_back(item); }
    // Keeps the order of the others.
    static void Remove(T* item) {
        auto& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
};

} // namespace engine
