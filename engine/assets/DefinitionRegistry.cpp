#include "engine/assets/DefinitionRegistry.h"

namespace engine {

const DefinitionField* DefinitionType::FindField(std::string_view fieldName) const {
    for (const DefinitionField& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

DefinitionRegistry& DefinitionRegistry::Instance() {
    static DefinitionRegistry registry;
    return registry;
}

DefinitionType& DefinitionRegistry::Add(std::unique_ptr<DefinitionType> type) {
    // Registering again replaces the entry, so registration functions may run twice.
    for (auto& existing : types_) {
        if (existing->name == type->name) {
            *existing = std::move(*type);
            return *existing;
        }
    }
    types_.push_back(std::move(type));
    return *types_.back();
}

const DefinitionType* DefinitionRegistry::Find(std::string_view name) const {
    for (const auto& type : types_)
        if (type->name == name) return type.get();
    return nullptr;
}

const DefinitionType* DefinitionRegistry::FindFor(std::type_index type) const {
    for (const auto& entry : types_)
        if (entry->type == type) return entry.get();
    return nullptr;
}

} // namespace engine
