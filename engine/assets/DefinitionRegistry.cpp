/*
 * Holds the single registry instance, created on the first call.
 */
#include "engine/assets/DefinitionRegistry.h"

namespace engine {

DefinitionRegistry& DefinitionRegistry::Instance() {
    static DefinitionRegistry registry;
    return registry;
}

} // namespace engine
